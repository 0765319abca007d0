#pragma once
// The base of every dialog. Dialogs come from the "DialogManager" pool and go
// back to it when hidden, so a dialog sets itself up afresh in Setup each time
// it is shown; its creation step (Awake) runs once per pooled instance.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/base/CachedBehaviour.h"
#include "game/ui/DialogIndex.h"
#include "game/ui/DialogParams.h"
#include "game/ui/ViewContainerObject.h"

namespace quelvar {

class BaseDialog : public CachedBehaviour {
public:
    // Set by the manager when the dialog is shown.
    DialogIndex dialogID = DialogIndex::None;
    // Resource paths of textures released when the dialog is hidden (set on
    // the template or filled by the dialog); an empty entry is an unset slot.
    std::vector<std::string> texturesUnloadWhenDestroy;
    // The ViewContainerObject of the child "Content".
    qv::Ref<ViewContainerObject> container;

    // Binds `container`. params may be null for dialogs that take none.
    virtual void Setup(std::shared_ptr<DialogParams> params);
    // Shown (again, when a dialog above it was hidden) / hidden.
    virtual void WalkIn() {}
    virtual void WalkOut() {}

protected:
    // Binds `container` and scales it by the width ratio: the creation step
    // of the dialogs that keep their proportion to the screen's width.
    void ScaleContainerByWidthRate();
};

}  // namespace quelvar
