/*
 * Boots the game, then keeps the state that outlives single scenes. Awake prepares the engine and
 * starts loading the tables, whose callback InitData starts the profile and sign-in and fills the
 * purchase tables. Start measures the screen. The menu needs both InitData and Start to have run,
 * in either order, and whichever finishes last calls EnterMenu. From then on, scene loads drive
 * the work: a battle scene reseeds the random numbers, creates the player and finds the camera.
 */
#include "game/shell/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "game/base/GameConfig.h"
#include "game/base/SoundSwitches.h"
#include "game/net/Client.h"
#include "game/profile/DataManager.h"
#include "game/shell/LoadingPicture.h"
#include "game/tables/ConfigManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/MainUI.h"
#include "game/ui/UiSeams.h"

namespace quelvar {

// The four sound accessors hold no state here; the values live in SoundSwitches, so code that
// reads them there sees the same switch.
int32_t GameManager::isSound() const { return SoundSwitches::GetIsSound(); }
void GameManager::SetisSound(int32_t value) { SoundSwitches::SetIsSound(value); }
int32_t GameManager::isBGM() const { return SoundSwitches::GetIsBGM(); }
void GameManager::SetisBGM(int32_t value) { SoundSwitches::SetIsBGM(value); }

void GameManager::Awake() {
    // The creation step: with every table present, everything up to the
    // server sign-in runs before the first frame.
    // Room for a busy battle up front (every gun recoils with two tweens,
    // every ship drifts with one), so no battle frame grows the engine.
    qv::Tweens::Primary().Init(BATTLE_TWEEN_CAPACITY);
    qv::Tweens::Secondary().Init(200);
    qv::Application::SetTargetFrameRate(60);
    // Subscribed before any scene is requested, so the first load is noticed too; OnDestroy gives
    // the token back because the callback holds this.
    sceneLoadedToken = world().Scenes().sceneLoaded.Subscribe([this](int index) { OnSceneLoaded(index); });
    // The callback may run during this call or later, once late tables are there; the flags
    // checked in InitData and Start cover both cases.
    ConfigManager::instance()->Init([this] { InitData(); });
    // The screen's width to height ratio relative to 768 x 1024, which gives 1. A 1080 x 1920
    // screen gives 1080 * 1024 / 1920 / 768 = 0.75.
    widthRateFull = static_cast<float>(qv::Screen::Width()) * 1024.0f / static_cast<float>(qv::Screen::Height()) / 768.0f;
    UiSeams::widthRateFull = [] { return widthRateFull; };
    // The world is looked up at each call, and with no current world there is nothing to hold for.
    UiSeams::holdForBackgroundWork = [] {
        qv::World* world = qv::World::Current();
        return world != nullptr && LoadingPicture::HoldWhileMaking(*world);
    };
}

void GameManager::OnDestroy() { world().Scenes().sceneLoaded.Unsubscribe(sceneLoadedToken); }

void GameManager::InitData() {
    // Sign-in is passed as the profile's completion callback, so it starts after the profile is
    // ready.
    DataManager::instance()->Init([] { Client::instance()->Authenticate(); });
    FillPurchaseTables();
    dataInitialised = true;
    // Tables that arrived late: the first activation already ran and waited for them.
    if (firstActivationDone && !menuEntered) EnterMenu();
}

// Clears first, so a second run does not append to old data. Ships 2 to 6 get a key but only 2 and
// 4 a crystal price; a locked card for 3, 5 or 6 therefore finds price 0 and hides its button.
void GameManager::FillPurchaseTables() {
    shipKeys.clear();
    shipCrystalPrices.clear();
    crystalPacks.clear();
    for (int ship = 2; ship <= 6; ++ship) shipKeys["quelvar.ship." + std::to_string(ship)] = ship;
    shipCrystalPrices["quelvar.ship.2"] = 12000;
    shipCrystalPrices["quelvar.ship.4"] = 24000;
    crystalPacks = {{"quelvar.crystals.10000", 10000, 10},
                    {"quelvar.crystals.40000", 40000, 30},
                    {"quelvar.crystals.100000", 100000, 60},
                    {"quelvar.crystals.250000", 250000, 120},
                    {"quelvar.crystals.600000", 600000, 250}};
}

// Searches the map by value, which is unambiguous because each ship id is entered under one key. A
// ship without a key, such as id 1, gives an empty string.
std::string GameManager::GetShipPurcharIDByConfId(int confId) const {
    for (const auto& [key, ship] : shipKeys) {
        if (ship == confId) return key;
    }
    return {};
}

void GameManager::Start() {
    // Set before the check on dataInitialised below, so that an InitData arriving after this
    // method knows it must enter the menu.
    firstActivationDone = true;
    screenHeight = qv::Screen::Height();
    screenWidth = qv::Screen::Width();
    // Both ratios are relative to a 768 x 1024 layout: a width of 1080 gives 1080 / 768 = 1.40625.
    scaleRatioWidth = static_cast<float>(screenWidth) / 768.0f;
    scaleRatioHeight = static_cast<float>(screenHeight) / 1024.0f;
    // From the base each time, so a second run of the boot scene in one
    // process does not scale it twice.
    limitDamge = LIMIT_DAMGE_BASE * static_cast<float>(screenWidth) / 768.0f;
    if (qv::UIRoot* root = uiroot.Get()) {
        root->SetManualWidth(screenWidth);
        // Read back after the width is set, so these fields and the rate describe the root as it
        // now stands.
        uIScreenHeight = root->ManualHeight();
        uIScreenWidth = root->ManualWidth();
        rate = static_cast<float>(root->ManualWidth()) / static_cast<float>(startWidth);
    }
    if (!dataInitialised) {
        ReportMissingTables();
        return;
    }
    EnterMenu();
}

void GameManager::EnterMenu() {
    // Set before the branches, so that the quick battle also counts as having entered.
    menuEntered = true;
    if (MainUI* shell = mainUI.Get()) shell->Setup();
    if (quickBattle.shipId > 0) {
        EnterQuickBattle();
        return;
    }
    selectedInfo.targetViewIndex = ViewIndex::StartView;
    world().Scenes().LoadScene(GameConfig::SceneName::MAINMENU);
}

void GameManager::EnterQuickBattle() {
    currentShipID = quickBattle.shipId;
    // The request is static and would outlast this manager; clearing the ship id makes it good for
    // one battle, and a later boot opens the menu.
    quickBattle.shipId = 0;
    soloWeaponId = quickBattle.weaponId;
    soloWeaponLevel = quickBattle.weaponLevel;
    // Item names only raise flags; a flag that is not named keeps its value. An unknown name is
    // logged and the remaining items still apply.
    if (DataManager* data = DataManager::instance()) {
        for (const std::string& item : quickBattle.items) {
            if (item == "shield") data->isShield = true;
            else if (item == "bomb") data->isBomb = true;
            else if (item == "convoy") data->isConvoyShip = true;
            else if (item == "satellites") data->isProtectedSat = true;
            else if (item == "extralife") data->isExtralife = true;
            else if (item == "fullweapon") data->isFullWeapon = true;
            else if (item == "bulletdrop") data->isBuyBulletDrop = true;
            else if (item == "hpdrop") data->isBuyHpDrop = true;
            else if (item == "skipwave") data->isSkipWave = true;
            else qv::Log::Error("[GameManager] Unknown support item " + item);
        }
    }
    // Behind the loading picture while pictures and sounds are still being made.
    LoadingPicture::LoadWhenReady(world(), GameConfig::SceneName::GAME);
}

void GameManager::ReportMissingTables() {
    // The flag limits the report to one and is also what StartupFailed reads; that state ends if
    // the tables arrive after all and InitData runs.
    if (missingTablesReported) return;
    missingTablesReported = true;
    // The loader stops at the first table it cannot find; name that one.
    std::string missing;
    // The loop condition ends the search as soon as a name is found, so the lowest missing
    // position in table order is reported.
    for (int order = 0; order < ConfigManager::TABLE_COUNT && missing.empty(); ++order) {
        if (!ConfigManager::IsTablePresent(order)) {
            missing = std::string(ConfigManager::DATA_TABLE_PATH) + ConfigManager::TABLE_NAMES[order];
        }
    }
    qv::Log::Error("[GameManager] Fatal start-up error: the data table " + missing +
                   " is missing or damaged; the game cannot start. Reinstall the game's assets.");
}

void GameManager::OnSceneLoaded(int index) {
    isFirstMenu = index == 2;
    // What follows belongs to the battle scene, index 1; other scenes leave the seed, player and
    // camera alone.
    if (index != 1) return;
    // Each battle draws from its own start: it replays under one seed and
    // one timeline whatever the menus drew before it.
    world().ReseedRandom(++battlesStarted);
    // After the reseeding, so that random draws made while creating the player also come from the
    // battle's seed: 1 for the first battle, 2 for the next.
    CreatePlayer();
    if (qv::GameObject* camera = qv::GameObject::Find("Main Camera")) mainCamera = &camera->transform();
}

void GameManager::Update() {
    if (qv::Input::GetBackKeyDown()) DialogManager::Show(DialogIndex::BackOptionDialog);
}

void GameManager::LoadMedalData() {
    // Zeroed before the early return, so the totals are rebuilt rather than added to, and without
    // a profile or medal table they are 0.
    medalShield = medalHP = medalATK = 0;
    auto* data = DataManager::instance();
    if (data == nullptr || !ConfigManager::medalConfig) return;
    for (const Medal& medal : data->playerData.medals) {
        // Slot 0 means the medal is not worn here: it adds nothing to the totals.
        if (medal.slot == 0) continue;
        const MedalConfigRecord* record = ConfigManager::medalConfig->GetRecord(medal.id);
        if (record == nullptr) {
            qv::Log::Error("[GameManager] No medal record " + std::to_string(medal.id));
            continue;
        }
        medalShield += record->shield;
        medalHP += record->hp;
        medalATK += record->damage;
    }
}

void GameManager::ShakeCamera(float time, float intensity) {
    // The camera is set when a battle scene loads; with none held, the shake is skipped. The
    // intensity applies equally to all three axes.
    if (qv::Transform* camera = mainCamera.Get()) {
        qv::Tween::Shake(*camera, time, {intensity, intensity, intensity}, 0.1f, 0.12f);
    }
}

}  // namespace quelvar
