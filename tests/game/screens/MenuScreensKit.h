#pragma once
// The booted game of MenuTestKit with what the selection and settings tests
// need beside it: touches that go through the UI camera exactly as a
// player's do, views reached by index, the profile and the requests sent.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UIAutomation.h"
#include "engine/ui/UITreeDump.h"
#include "game/profile/DataManager.h"
#include "game/shell/GameManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/ViewIndexName.h"
#include "game/ui/ViewManager.h"
#include "tests/game/screens/MenuTestKit.h"

namespace quelvar::test {

class MenuGame : public MenuLaunch {
public:
    static constexpr const char* VIEWS = "UIRoot/ViewManager/";

    explicit MenuGame(int width = 1080, int height = 1920) : MenuLaunch(width, height) {}
    ~MenuGame() { ViewManager::stackView.clear(); }

    bool RunUntil(const std::function<bool()>& done, int maxFrames = 300) { return runtime.RunUntil(done, maxFrames); }
    ViewIndex View() const { return ViewManager::GetCurrentViewIndex(); }
    // Runs until `index` is the current view and its switch is over (no view waiting).
    bool ReachView(ViewIndex index, int maxFrames = 300) {
        return RunUntil([&] {
            ViewManager* manager = ViewManager::FindInstance();
            return View() == index && manager != nullptr && manager->nextView.Get() == nullptr;
        }, maxFrames) && (Step(2), true);
    }
    // A player's tap on the widget at `path` (below the view manager when
    // relative), released a frame later; false when the path names nothing.
    bool Tap(const std::string& path) {
        const std::string full = path.rfind("UIRoot/", 0) == 0 ? path : VIEWS + path;
        if (!qv::UIAutomation::TapPath(world, full)) return false;
        return RunUntil([this] { return qv::UIAutomation::IsIdle(world); }, 10);
    }
    bool Drag(const std::string& path, qv::Vector2 pixels, int steps = qv::UIAutomation::DEFAULT_DRAG_STEPS) {
        if (!qv::UIAutomation::DragPath(world, VIEWS + path, pixels, steps)) return false;
        return RunUntil([this] { return qv::UIAutomation::IsIdle(world); }, steps + 10);
    }
    template <typename T>
    T* Current() const {
        ViewManager* manager = ViewManager::FindInstance();
        return manager != nullptr ? dynamic_cast<T*>(manager->currentView.Get()) : nullptr;
    }
    template <typename T>
    T* Widget(const std::string& path) const {
        qv::GameObject* object = qv::UITreeDump::Find(const_cast<qv::World&>(world), VIEWS + path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    // The object's path as the tree dump writes it.
    static std::string ObjectPath(const qv::GameObject& object) {
        std::string path = object.Name();
        for (const qv::Transform* t = object.transform().Parent(); t != nullptr; t = t->Parent()) {
            path = t->gameObject().Name() + "/" + path;
        }
        return path;
    }
    // Screen pixels per interface unit (the UI root lays out in its manual width).
    float PixelsPerUnit() const {
        GameManager* manager = GameManager::instance();
        return static_cast<float>(qv::Screen::Width()) / static_cast<float>(manager->uIScreenWidth);
    }
    PlayerData& Player() { return DataManager::instance()->playerData; }
    int Crystals() { return static_cast<int32_t>(Player().Crystal); }
    // The open dialogs' names, oldest first.
    std::vector<std::string> Dialogs() const {
        std::vector<std::string> names;
        if (DialogManager* manager = DialogManager::FindInstance()) {
            for (const qv::Ref<BaseDialog>& dialog : manager->dialogStack) {
                if (const BaseDialog* open = dialog.Get()) names.push_back(DialogIndexName(open->dialogID));
            }
        }
        return names;
    }
    // How many requests went to an endpoint whose path ends with `name` since `from`.
    int RequestsTo(const std::string& name, std::size_t from = 0) const {
        int count = 0;
        const auto& requests = net.Requests();
        for (std::size_t i = from; i < requests.size(); ++i) count += requests[i].spec.url.ends_with(name) ? 1 : 0;
        return count;
    }
    std::size_t RequestCount() const { return net.Requests().size(); }

    // Boots to the start screen and presses its button: ship selection.
    bool OpenShipSelection() {
        if (!ReachView(ViewIndex::StartView)) return false;
        return Tap("StartView/Content/startBtn") && ReachView(ViewIndex::SelectShipView);
    }

};

}  // namespace quelvar::test
