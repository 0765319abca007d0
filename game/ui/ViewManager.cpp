// The manager's class-level entry points, its table and the placing of views.
// The switch itself is in ViewManagerSwitch.cpp.
#include "game/ui/ViewManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/pool/PoolManager.h"
#include "game/ui/ViewIndexName.h"

namespace quelvar {

namespace {
// The screens a switch may go to. Init makes a viewDictionary entry from each, and _SwitchView
// refuses an index without one, so a new screen must be added here as well as to the name table.
constexpr ViewIndex TABLE[] = {
    ViewIndex::EmptyView,         ViewIndex::StartView,      ViewIndex::RankingView,
    ViewIndex::SelectShipView,    ViewIndex::SelectItemView, ViewIndex::InGameView,
    ViewIndex::SettingView,       ViewIndex::ProfileView,    ViewIndex::MedalDetailView,
    ViewIndex::ShopView,          ViewIndex::InviteView,     ViewIndex::MailBoxView,
    ViewIndex::FriendProfileView, ViewIndex::LuckyGoldView,  ViewIndex::DailyBonusView,
};
}  // namespace

// ---------------------------------------------------------------- class level

ViewManager* ViewManager::Manager() {
    ViewManager* manager = instance();
    if (manager == nullptr) qv::Log::Error("[ViewManager] No world to switch views in");
    return manager;
}

void ViewManager::SwitchView(ViewIndex viewID) {
    SwitchView(viewID, nullptr, nullptr);
}

void ViewManager::SwitchView(ViewIndex viewID, std::function<void()> switchAction) {
    SwitchView(viewID, nullptr, std::move(switchAction));
}

void ViewManager::SwitchView(ViewIndex viewID, std::shared_ptr<ViewParams> viewParams,
                             std::function<void()> switchAction) {
    // Without a manager the request is dropped, not queued: switchAction does not run later.
    if (ViewManager* manager = Manager())
        manager->_SwitchView(viewID, std::move(viewParams), std::move(switchAction));
}

void ViewManager::SwitchView(std::function<void()> switchAction) {
    SwitchView(ViewIndex::EmptyView, nullptr, std::move(switchAction));
}

void ViewManager::SwitchPrevious(std::shared_ptr<ViewParams> viewParams, std::function<void()> switchAction) {
    // Init empties the shared history, so it has to run before the test below; otherwise entries
    // left by an earlier manager would pass the test and be cleared only inside the switch.
    if (ViewManager* manager = Manager()) manager->EnsureInit();
    if (stackView.empty()) {
        qv::Log::Error("[ViewManager] No previous view to switch to");
        return;
    }
    // The entry is not popped here: UpdateHistory takes a target equal to the top as a step back
    // and pops it. From [StartView, ShopView] this goes to ShopView and leaves [StartView].
    SwitchView(stackView.back(), std::move(viewParams), std::move(switchAction));
}

void ViewManager::BackEmptyWithView(ViewIndex viewID, std::shared_ptr<ViewParams> viewParams,
                                    std::function<void()> switchAction) {
    // Only older entries go: UpdateHistory then pushes the view being left, so going from ShopView
    // to StartView ends with [ShopView].
    stackView.clear();
    SwitchView(viewID, std::move(viewParams), std::move(switchAction));
}

void ViewManager::RefreshView() {
    if (View* view = GetCurrentView()) view->Refresh();
}

ViewIndex ViewManager::GetCurrentViewIndex() {
    View* view = GetCurrentView();
    // Reads the view on screen, not currentViewIndex, which already names the target while the old
    // view is still walking out.
    return view != nullptr ? view->viewID : ViewIndex::None;
}

View* ViewManager::GetCurrentView() {
    // Uses instance() and not Manager(), so that asking without a manager does not log the
    // switching error.
    ViewManager* manager = instance();
    return manager != nullptr ? manager->currentView.Get() : nullptr;
}

// ---------------------------------------------------------------- set-up

void ViewManager::Start() {
    EnsureInit();
}

void ViewManager::EnsureInit() {
    // A second Init from Start would wipe the history recorded by an earlier switch.
    if (!initialized) Init();
}

void ViewManager::Init() {
    viewDictionary.clear();
    viewDictionary[ViewIndex::None] = "";  // no view, no template
    for (ViewIndex index : TABLE) viewDictionary[index] = ViewIndexName(index);
    stackView = {};
    // If this yields null, LoadNextView looks the pool up again before spawning.
    viewPool = qv::PoolManager::Of(world())[POOL_NAME];
    initialized = true;
}

// ---------------------------------------------------------------- placing

void ViewManager::MoveViewToCamera(View& view) {
    qv::Transform& t = view.transform();
    t.SetParent(&transform(), false);
    t.SetLocalScale(qv::Vector3::One());
    // LoadNextView places the view before Setup, and ExecuteWalkIn places it again before
    // WalkedIn, so scale or position changes made in between do not carry into the entrance.
    t.SetLocalPosition(originPos);
}

// The view is not deactivated; distance alone hides it until LoadNextView returns it to the pool.
void ViewManager::MoveViewToStandByViewsArea(View& view) {
    qv::Transform& t = view.transform();
    t.SetParent(&transform(), false);
    t.SetLocalScale(qv::Vector3::One());
    t.SetLocalPosition(standByPos);
}

}  // namespace quelvar
