// A switch between views: the history, taking the next view, and the two
// routines that walk the old view out and the new one in.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/pool/PoolInstance.h"
#include "engine/pool/PoolManager.h"
#include "engine/routine/Waits.h"
#include "game/ui/UiSeams.h"
#include "game/ui/ViewIndexName.h"
#include "game/ui/ViewManager.h"

namespace quelvar {

void ViewManager::_SwitchView(ViewIndex viewID, std::shared_ptr<ViewParams> viewParams,
                              std::function<void()> action) {
    EnsureInit();
    const auto entry = viewDictionary.find(viewID);
    if (entry == viewDictionary.end() || entry->second.empty()) {
        // An index that names no template (None, 7, 8): refuse it before the
        // switch under way is disturbed.
        qv::Log::Error("[ViewManager] Not found " + ViewIndexName(viewID));
        return;
    }
    StopRoutine("ExecuteWalkIn");
    StopRoutine("ExecuteWalkOut");
    const std::uint64_t serial = ++switchSerial;
    // A next view left by the abandoned switch waits off screen until the
    // next LoadNextView returns it, rather than covering the exit of the old one.
    if (View* waiting = nextView.Get()) MoveViewToStandByViewsArea(*waiting);

    paramSwitchView = std::move(viewParams);
    currentViewIndex = viewID;
    switchAction = std::move(action);
    UpdateHistory(viewID);

    if (!currentView) {
        LoadNextView();
        if (SwitchAbandoned(serial)) return;  // the new view's Setup switched again
        StartRoutine("ExecuteWalkIn", ExecuteWalkIn());
    } else {
        StartRoutine("ExecuteWalkOut", ExecuteWalkOut());
    }
}

void ViewManager::UpdateHistory(ViewIndex viewID) {
    View* current = currentView.Get();
    if (!stackView.empty() && stackView.back() == viewID) {
        stackView.pop_back();  // a step back
        historyPushedFor.Reset();
        return;
    }
    if (current == nullptr) {
        historyPushedFor.Reset();
        return;
    }
    // Two quick taps (a switch abandoned during the exit of the same view)
    // would otherwise leave that view on the history twice.
    const bool alreadyPushed =
        historyPushedFor.Get() == current && !stackView.empty() && stackView.back() == current->viewID;
    if (!alreadyPushed) stackView.push_back(current->viewID);
    historyPushedFor = current;
}

View* ViewManager::LoadNextView() {
    if (View* left = nextView.Get()) ReturnToPool(*left);
    nextView.Reset();
    if (!viewPool) viewPool = qv::PoolManager::Of(world()).Find(POOL_NAME);

    const auto entry = viewDictionary.find(currentViewIndex);
    qv::GameObject* instance = nullptr;
    if (viewPool && entry != viewDictionary.end()) instance = viewPool->Spawn(entry->second, &transform());
    View* view = instance != nullptr ? instance->GetComponent<View>() : nullptr;
    if (view == nullptr) {
        qv::Log::Error("[ViewManager] Not found " + ViewIndexName(currentViewIndex));
        if (instance != nullptr) viewPool->Despawn(instance);  // not left out of the pool, unseen
        return nullptr;
    }
    nextView = view;
    MoveViewToCamera(*view);
    view->Setup(paramSwitchView);
    return nextView.Get();
}

void ViewManager::ReturnToPool(View& view) {
    qv::GameObject& object = view.gameObject();
    qv::PoolInstance* mark = qv::PoolInstance::Of(object);
    if (mark != nullptr && mark->Pool() != nullptr) {
        if (mark->IsSpawned()) mark->Pool()->Despawn(&object);
        return;
    }
    world().Destroy(&object);  // a view placed by hand has no pool to go back to
}

qv::Routine ViewManager::ExecuteWalkOut() {
    const std::uint64_t serial = switchSerial;
    float seconds = 0;
    if (View* leaving = currentView.Get()) {
        leaving->PreWalkOut();
        if (SwitchAbandoned(serial)) co_return;
        if (View* v = currentView.Get()) v->WalkedOut();
        if (SwitchAbandoned(serial)) co_return;
        if (View* v = currentView.Get()) seconds = v->WalkOut();
        if (SwitchAbandoned(serial)) co_return;
    }
    co_await qv::WaitForSeconds(seconds);

    if (View* leaving = currentView.Get(); leaving != nullptr && leaving->onSwitchingView) {
        const std::function<void()> onSwitching = leaving->onSwitchingView;  // may clear itself
        onSwitching();
        if (SwitchAbandoned(serial)) co_return;
    }
    LoadNextView();
    if (SwitchAbandoned(serial)) co_return;
    co_await qv::NextFrame();  // the old and the new view share this frame

    View* leaving = currentView.Get();
    // A template at its pool's cap hands the leaving instance over as the next
    // view: it is on its way in then, not out.
    if (leaving != nullptr && leaving != nextView.Get()) {
        const std::vector<std::string> textures = leaving->texturesUnloadWhenDestroy;
        UiSeams::ReleaseTextures(textures);
        ReturnToPool(*leaving);
    }
    currentView.Reset();
    historyPushedFor.Reset();
    StartRoutine("ExecuteWalkIn", ExecuteWalkIn());
}

qv::Routine ViewManager::ExecuteWalkIn() {
    const std::uint64_t serial = switchSerial;
    currentView = nextView;
    nextView.Reset();
    historyPushedFor.Reset();
    if (View* entering = currentView.Get()) {
        entering->viewID = currentViewIndex;
        entering->PreWalkIn();
    } else {
        co_return;  // the template had no view: nothing walks in, no switchAction
    }
    if (SwitchAbandoned(serial)) co_return;
    if (View* v = currentView.Get()) {
        MoveViewToCamera(*v);
        v->WalkedIn();
    }
    if (SwitchAbandoned(serial)) co_return;
    const float seconds = currentView ? currentView->WalkIn() : 0;
    if (SwitchAbandoned(serial)) co_return;
    co_await qv::WaitForSeconds(seconds);

    if (switchAction) {
        const std::function<void()> action = switchAction;  // it may start another switch
        action();
    }
}

}  // namespace quelvar
