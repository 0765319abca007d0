#pragma once
// The real game booted headless to its start screen: the boot and menu
// scenes, tables, templates, profile (a new player in a fresh data folder),
// with the server client talking to a scripted transport. Tests step frames,
// press the back key, tap widgets by their path, and read what the menus did.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/ContentCatalog.h"
#include "engine/core/ApplicationControl.h"
#include "engine/core/Engine.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UI.h"
#include "game/base/Settings.h"
#include "game/base/SoundSwitches.h"
#include "game/profile/DataManager.h"
#include "game/profile/SecurePrefs.h"
#include "game/shell/GameManager.h"
#include "game/shell/GlobalData.h"
#include "game/tables/ConfigManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/MainUI.h"
#include "game/ui/ViewManager.h"
#include "tests/support/TempFolder.h"

namespace quelvar::test {

struct MenuLaunch {
    explicit MenuLaunch(int width = 1080, int height = 1920)
        : runtime(world, {.screenWidth = width, .screenHeight = height,
                          .language = qv::SystemLanguage::English, .dataFolder = data.Path()}),
          net(qv::Http::UseScripted()) {
        Settings::ResetToDefaults();
        qv::ApplicationControl::ClearQuit();
        ConfigManager::ClearTables();
        content::RegisterAssets();
        world.Scenes().LoadScene(content::RegisterScenes(world, ""));
    }
    ~MenuLaunch() {
        world.SendApplicationQuit();
        SecurePrefs::Close();
        SoundSwitches::Close();
        GlobalData::Objects().clear();
        qv::Paths::ResetOverrides();
        qv::Resources::SetDataRoot(QUELVAR_ASSETS_DIR);
        qv::Http::ResetTransport();
        qv::ApplicationControl::ClearQuit();
        qv::ApplicationControl::SetURLOpener(nullptr);
        Settings::ResetToDefaults();
    }
    // Steps until the start screen is on screen and its entrance has run.
    bool RunToStartScreen(int maxFrames = 60) {
        const bool there = runtime.RunUntil(
            [] { return ViewManager::GetCurrentViewIndex() == ViewIndex::StartView; }, maxFrames);
        runtime.RunFrames(2);
        return there;
    }
    void Step(int frames = 1) { runtime.RunFrames(frames); }

    DataManager& Data() { return *DataManager::FindInstance(); }
    GameManager& Manager() { return *GameManager::FindInstance(); }
    MainUI& Shell() { return *MainUI::FindInstance(); }
    BaseDialog* Current() { return DialogManager::CurrentDialog(); }
    DialogIndex CurrentIndex() {
        DialogManager* manager = DialogManager::FindInstance();
        return manager != nullptr && manager->isHaveDialog() && Current() != nullptr ? Current()->dialogID
                                                                                       : DialogIndex::None;
    }
    int OpenDialogs() {
        DialogManager* manager = DialogManager::FindInstance();
        return manager != nullptr ? static_cast<int>(manager->dialogStack.size()) : 0;
    }
    // A widget under `from` by its path of child names ("Content/Layout/okBtn").
    static qv::GameObject* Find(qv::Component& from, const std::string& path) {
        qv::Transform* found = from.transform().Find(path);
        return found != nullptr ? &found->gameObject() : nullptr;
    }
    // Clicks the button at `path` under `from`, as a tap would.
    static bool Click(qv::Component& from, const std::string& path) {
        qv::GameObject* object = Find(from, path);
        qv::UIButton* button = object != nullptr ? object->GetComponent<qv::UIButton>() : nullptr;
        if (button == nullptr) return false;
        for (const auto& onClick : button->onClick) onClick();
        return true;
    }
    static std::string TextOf(qv::Component& from, const std::string& path) {
        qv::GameObject* object = Find(from, path);
        qv::UILabel* label = object != nullptr ? object->GetComponent<qv::UILabel>() : nullptr;
        return label != nullptr ? label->Text() : "<no label at " + path + ">";
    }
    std::size_t Sent() const { return net.Requests().size(); }
    std::string PathOf(std::size_t i) const {
        const std::string& url = net.Requests().at(i).spec.url;
        return url.substr(url.rfind('/') + 1);
    }

    qv::test::TempFolder data{"quelvar-menu"};
    qv::World world;
    qv::HeadlessRuntime runtime;
    qv::ScriptedTransport& net;  // nothing leaves the test
};

}  // namespace quelvar::test
