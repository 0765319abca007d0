#pragma once
// The base of every full screen. The view manager drives a view through its
// virtual operations; a view animates its entrance in WalkedIn and its exit in
// PreWalkOut, and reports how long the manager should wait from WalkIn and
// WalkOut. Views come from the "ViewManager" pool and go back to it, so a view
// sets itself up afresh in Setup, PreWalkIn and WalkedIn each time: its
// constructor and Awake run only once per pooled instance.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Behaviour.h"
#include "game/ui/ViewContainerObject.h"
#include "game/ui/ViewIndex.h"
#include "game/ui/ViewParams.h"

namespace quelvar {

class View : public qv::Behaviour {
public:
    // Set by the manager when the view walks in.
    ViewIndex viewID = ViewIndex::None;
    // Run by the manager once the view has walked out, just before the next
    // view is created. It stays set until someone clears it.
    std::function<void()> onSwitchingView;
    // Resource paths of textures released when the view leaves the screen;
    // an empty entry is an unset slot.
    std::vector<std::string> texturesUnloadWhenDestroy;
    // The ViewContainerObject of the child "Content" (bound by Setup).
    qv::Ref<ViewContainerObject> container;

    // Binds `container` (adding the component to "Content" if it has none).
    // viewParams may be null.
    virtual void Setup(std::shared_ptr<ViewParams> viewParams);
    virtual void Refresh() {}
    virtual void SetupBasicComponents() {}
    // Runs onSwitchingView if set.
    virtual void SwitchingView();
    // Calls SetupBasicComponents. The result is not used by the manager.
    virtual bool PreWalkIn();
    virtual bool PreWalkOut() { return true; }
    virtual void WalkedIn() {}
    virtual void WalkedOut() {}
    // Seconds the manager waits after the entrance / exit has begun.
    virtual float WalkIn() { return 0; }
    virtual float WalkOut() { return 0; }
};

}  // namespace quelvar
