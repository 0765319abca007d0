#pragma once
// Switches between the full screens. Exactly one view is current at a time;
// a switch walks the current view out, creates the next one from the
// "ViewManager" pool, lets both coexist for one frame, returns the old one and
// walks the new one in. Views on screen are children of the manager's object.
// The history of views the player came from is the class-level stackView,
// which other screens read and change directly.
//
// A switch, frame by frame (s = the seconds a view's WalkOut / WalkIn returns;
// a wait of 0 s still lasts one frame):
//   call      : history updated; current view PreWalkOut, WalkedOut, WalkOut
//   + s       : its onSwitchingView; the next view is taken and Setup
//   + 1 frame : old view's textures released, view returned; next view becomes
//               current at once: PreWalkIn, WalkedIn, WalkIn
//   + s       : the switch's switchAction
// With no current view the next one is taken and walks in within the call.
// A new switch abandons the one under way wherever it stands.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/pool/PooledRef.h"
#include "engine/pool/SpawnPool.h"
#include "engine/routine/Routine.h"
#include "game/base/SingletonBehaviour.h"
#include "game/ui/View.h"
#include "game/ui/ViewIndex.h"
#include "game/ui/ViewParams.h"

namespace qv {
class Transform;
}

namespace quelvar {

class ViewManager : public SingletonBehaviour<ViewManager> {
public:
    static constexpr const char* POOL_NAME = "ViewManager";

    // --- class-level entry points (they act on the one manager) ---
    static void SwitchView(ViewIndex viewID);
    static void SwitchView(ViewIndex viewID, std::function<void()> switchAction);
    static void SwitchView(ViewIndex viewID, std::shared_ptr<ViewParams> viewParams,
                           std::function<void()> switchAction);
    // To EmptyView, without parameters.
    static void SwitchView(std::function<void()> switchAction);
    // To the top of the history (which pops it). Callers check that the
    // history is not empty; with an empty one nothing happens (logged).
    static void SwitchPrevious(std::shared_ptr<ViewParams> viewParams, std::function<void()> switchAction);
    // Clears the history, then switches.
    static void BackEmptyWithView(ViewIndex viewID, std::shared_ptr<ViewParams> viewParams,
                                  std::function<void()> switchAction);
    static void RefreshView();
    // The current view's viewID, or None while there is no current view.
    static ViewIndex GetCurrentViewIndex();
    static View* GetCurrentView();

    // The history: last element on top. Emptied by every manager's Init.
    static inline std::vector<ViewIndex> stackView;

    // --- state ---
    // The target of the switch in progress, or of the last one.
    ViewIndex currentViewIndex = ViewIndex::None;
    qv::PooledRef<View> currentView;
    // Created for the switch in progress and not yet current.
    qv::PooledRef<View> nextView;
    std::shared_ptr<ViewParams> paramSwitchView;
    // Run when the switch in progress has finished its entrance.
    std::function<void()> switchAction;
    std::map<ViewIndex, std::string> viewDictionary;
    qv::Ref<qv::SpawnPool> viewPool;
    qv::Vector3 originPos{0, 0, 0};
    qv::Vector3 standByPos{-1000000, 0, 0};
    // Markers at the visible area's corners, set on the manager's template.
    qv::Ref<qv::Transform> viewportTopLeft;
    qv::Ref<qv::Transform> viewportBottomRight;

    // --- instance operations ---
    // Builds the table, empties the history, looks up the pool. Runs when the
    // manager starts; a switch asked for before that runs it first, once.
    void Init();
    void _SwitchView(ViewIndex viewID, std::shared_ptr<ViewParams> viewParams,
                     std::function<void()> switchAction);
    // Takes the next view from the pool and sets it up; null when the
    // template has no View (logged, and the instance goes back).
    View* LoadNextView();
    void MoveViewToCamera(View& view);
    void MoveViewToStandByViewsArea(View& view);
    qv::Routine ExecuteWalkOut();
    qv::Routine ExecuteWalkIn();

protected:
    void Start() override;

private:
    static ViewManager* Manager();
    void EnsureInit();
    void UpdateHistory(ViewIndex viewID);
    void ReturnToPool(View& view);
    bool SwitchAbandoned(std::uint64_t serial) const { return serial != switchSerial; }

    bool initialized = false;
    // Moves on with every switch, so a routine that ran a callback can tell
    // whether that callback started another switch.
    std::uint64_t switchSerial = 0;
    // The view on screen whose index the switch under way pushed; an
    // abandoned switch that leaves the same view must not push it again.
    qv::PooledRef<View> historyPushedFor;
};

}  // namespace quelvar
