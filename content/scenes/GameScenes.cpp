#include "content/scenes/GameScenes.h"

#include "content/art/MenuArt.h"
#include "content/battle/BattleScene.h"
#include "content/views/MainUITemplate.h"
#include "content/sounds/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIFocusNavigator.h"
#include "game/ads/AdsManager.h"
#include "game/base/GameConfig.h"
#include "game/base/SoundManager.h"
#include "game/battle/ui/InGameView.h"
#include "game/net/Client.h"
#include "game/profile/DataManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/GlobalData.h"
#include "game/shell/StartMenu.h"
#include "game/tables/ConfigManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/EmptyView.h"
#include "game/ui/MainUI.h"
#include "game/ui/ViewManager.h"
#include "game/ui/ViewportMarkers.h"

namespace quelvar::content {
namespace {
// The views and dialogs whose templates exist; the pools name every other
// template too, so a screen still to be built is reported as not found.
void FillViewPool(qv::SpawnPool& pool) {
    for (const char* name : {"EmptyView", "StartView", "InGameView"}) {
        pool.AddTemplate(name, std::string(GameConfig::GUI_PREFAB_BASE_PATH) + name, {.preload = 1, .cap = 0});
    }
    // Built on first use: they lay themselves out from the tables and the
    // screen's size, which the boot scene does not have yet.
    for (const char* name : {"SelectShipView", "SelectItemView", "SettingView"}) {
        pool.AddTemplate(name, std::string(GameConfig::GUI_PREFAB_BASE_PATH) + name, {.preload = 0, .cap = 0});
    }
}

// The dialogs whose templates exist.
void FillDialogPool(qv::SpawnPool& pool) {
    for (const char* name : {"VictoryDialog", "PauseDialog", "ReviveDialog", "NotifyDialog", "ConfirmDialog",
                             "RateDialog", "BackOptionDialog", "NotifyPurchaseDialog", "AlertPurchaseDialog"}) {
        pool.AddTemplate(name, std::string(GameConfig::GUI_PREFAB_BASE_PATH) + name, {.preload = 0, .cap = 0});
    }
}

void RegisterFrameViews() {
    qv::Resources::RegisterTemplate("View/EmptyView", [](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("EmptyView", parent);
        root->AddComponent<EmptyView>();
        w.CreateObject("Content", &root->transform());
        return root;
    });
}

void BuildBoot(qv::World& w) {
    RegisterFrameViews();
    // The UI tree: views, dialogs and the menu shell live under one root.
    qv::GameObject* uiObject = w.CreateObject("UIRoot");
    uiObject->AddComponent<GlobalData>();
    auto* root = uiObject->AddComponent<qv::UIRoot>();
    root->SetScaling(qv::UIScaling::FixedWidth);
    root->SetManualWidth(768);
    uiObject->AddComponent<qv::UICamera>();
    uiObject->AddComponent<qv::UIFocusNavigator>();  // keys and pads work the menus

    MainUI* shell = BuildMainUI(w, uiObject->transform());

    qv::GameObject* viewObject = w.CreateObject("ViewManager", &uiObject->transform());
    auto* viewManager = viewObject->AddComponent<ViewManager>();
    // The corners of the visible area, which anchored widgets follow.
    viewManager->viewportTopLeft = &w.CreateObject("viewportTopLeft", &viewObject->transform())->transform();
    viewManager->viewportBottomRight = &w.CreateObject("viewportBottomRight", &viewObject->transform())->transform();
    viewObject->AddComponent<ViewportMarkers>()->manager = viewManager;
    w.CreateObject("DialogManager", &uiObject->transform())->AddComponent<DialogManager>();
    qv::PoolManager& pools = qv::PoolManager::Of(w);
    if (qv::SpawnPool* views = pools.CreatePool(ViewManager::POOL_NAME, &uiObject->transform())) FillViewPool(*views);
    if (qv::SpawnPool* dialogs = pools.CreatePool(DialogManager::POOL_NAME, &uiObject->transform())) {
        FillDialogPool(*dialogs);
    }

    // The managers, in the order they wake: the game manager's creation step
    // reaches the table loader and the data manager.
    qv::GameObject* managers = w.CreateObject("Managers");
    managers->AddComponent<GlobalData>();
    managers->AddComponent<ConfigManager>();
    managers->AddComponent<DataManager>();
    SoundBank::Equip(*managers->AddComponent<SoundManager>());
    managers->AddComponent<Client>();
    managers->AddComponent<AdsManager>();
    auto* game = managers->AddComponent<GameManager>();
    game->uiroot = root;
    game->mainUI = shell;
}

void BuildMainMenu(qv::World& w) { w.CreateObject("StartMenu")->AddComponent<StartMenu>(); }

void BuildGame(qv::World& w) { BuildBattleScene(w); }
}  // namespace

void RegisterGameScenes(qv::World& world) {
    world.Scenes().Register(GameConfig::SceneName::BOOT, 0, BuildBoot);
    world.Scenes().Register(GameConfig::SceneName::GAME, 1, BuildGame);
    world.Scenes().Register(GameConfig::SceneName::MAINMENU, 2, BuildMainMenu);
}

}  // namespace quelvar::content
