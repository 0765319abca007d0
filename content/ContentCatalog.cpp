/*
 * Prepares a run of the program and reports on it afterwards. RegisterAssets sets the data root,
 * hands the pictures, sounds and templates to their registries and installs the callback that
 * measures background loading; RegisterScenes then fills a world with the scenes of the game or of
 * one demo and names the first to load. StartupFailed and DescribeState read a running world
 * through lookups, and take a manager that isn't there as a normal case. StopBackgroundWork ends
 * the picture and sound work that registration started.
 */
#include "content/ContentCatalog.h"

#include "content/GameActions.h"
#include "content/art/EnemyBulletSheet.h"
#include "content/art/MenuArt.h"
#include "content/art/SelectScreensArt.h"
#include "content/battle/BattleState.h"
#include "content/battle/PlayerTemplates.h"
#include "content/demo/BulletPatternDemo.h"
#include "content/enemy/EnemyTemplates.h"
#include "content/demo/RenderDemo.h"
#include "content/demo/UiGallery.h"
#include "content/scenes/GameScenes.h"
#include "content/sounds/SoundBank.h"
#include "content/views/BattleViewTemplates.h"
#include "content/views/CommonDialogTemplates.h"
#include "content/views/SelectItemViewTemplate.h"
#include "content/views/SelectShipViewTemplate.h"
#include "content/views/SettingViewTemplate.h"
#include "content/views/StartViewTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "game/base/AssetPreparation.h"
#include "game/base/GameConfig.h"
#include "game/base/Settings.h"
#include "game/profile/DataManager.h"
#include "game/tables/PlayerBulletConfig.h"
#include "game/tables/TableReader.h"
#include "game/shell/GameManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/ViewIndexName.h"
#include "game/ui/ViewManager.h"

namespace quelvar::content {

// An empty "assetsDir" setting selects the installed data folder; any other value is taken as a
// path as it stands. The root is set before the first registration, so whatever loads through
// Resources from here on sees the right folder.
void RegisterAssets() {
    const std::string& assets = Settings::Get("assetsDir");
    qv::Resources::SetDataRoot(assets.empty() ? qv::Paths::InstalledDataFolder() : std::filesystem::path(assets));
    RegisterMenuArt();
    RegisterEnemyBulletSheet();
    SoundBank::RegisterAll();
    RegisterStartViewTemplate();
    RegisterSelectScreensArt();
    RegisterSelectShipViewTemplates();
    RegisterSelectItemViewTemplate();
    RegisterSettingViewTemplate();
    RegisterBattleViewTemplates();
    RegisterCommonDialogTemplates();
    RegisterPlayerTemplates();
    RegisterEnemyTemplates();
    // The lambda captures nothing, so it can be called long after this function has returned. It
    // finishes the ready pictures first and counts afterwards. With 10 pictures asked for, 4 still
    // pending, and 5 of 20 sounds made, it returns (10 - 4 + 5) / 30, about 0.37. The subtraction
    // is unsigned and relies on Pending() not exceeding AskedLater().
    AssetPreparation::takeInFinished = [] {
        qv::Textures::FinishReady();
        const SoundBank::Progress sounds = SoundBank::WorkerProgress();
        const std::size_t pictures = qv::Textures::AskedLater();
        const std::size_t total = pictures + static_cast<std::size_t>(sounds.total);
        const std::size_t done = pictures - qv::Textures::Pending() + static_cast<std::size_t>(sounds.made);
        // Nothing to load counts as finished, which also keeps the division away from zero.
        return total == 0 ? 1.0f : static_cast<float>(done) / static_cast<float>(total);
    };
}

void StopBackgroundWork() {
    qv::Textures::StopDrawing();
    SoundBank::Reset();
}

// Reads and parses the table anew on each call. A missing file, a table that doesn't parse and an
// unknown id all give false, so the caller can't tell them apart.
bool IsPlayerWeapon(int id) {
    const std::string path = "DataTable/PlayerBulletConfig";
    const std::optional<std::string> text = qv::Resources::LoadText(path);
    if (!text) return false;
    const std::shared_ptr<PlayerBulletConfig> table = ReadTable<PlayerBulletConfig>(*text, path);
    return table != nullptr && table->GetRecord(id) != nullptr;
}

// The match is exact and case-sensitive. One branch runs per call, so the world receives the
// scenes of a single mode; an unknown name registers nothing, logs an error and returns the empty
// string.
std::string RegisterScenes(qv::World& world, const std::string& demo) {
    if (demo.empty()) {
        RegisterGameScenes(world);
        return GameConfig::SceneName::BOOT;
    }
    if (demo == "render") {
        RegisterRenderDemoScene(world);
        return "RenderDemo";
    }
    if (demo == "bullets") {
        RegisterBulletPatternDemoScene(world);
        return BulletPatternDemoNames::SCENE;
    }
    if (demo == "ui") {
        RegisterUiGalleryScene(world);
        return "UiGallery";
    }
    qv::Log::Error("[Content] Nothing to run for \"" + demo + "\"");
    return {};
}

// With no manager the answer is false, so a demo run doesn't count as a failed start.
bool StartupFailed(qv::World& world) {
    // Looked up, never created: a run without the game has no manager.
    GameManager* manager = world.FindObjectOfType<GameManager>();
    return manager != nullptr && manager->StartupFailed();
}

// The keys "scene", "view", "network", "dialogs" and "battle" are set on every call. The startup
// keys need a GameManager, "store" and "profile" a DataManager, so a reader must expect them to be
// absent.
nlohmann::json DescribeState(qv::World& world) {
    nlohmann::json state = nlohmann::json::object();
    state["scene"] = world.Scenes().ActiveSceneName();
    state["view"] = ViewIndexName(ViewManager::GetCurrentViewIndex());
    if (GameManager* manager = world.FindObjectOfType<GameManager>()) {
        state["startupReady"] = manager->StartupReady();
        state["startupFailed"] = manager->StartupFailed();
        state["currentShipID"] = manager->currentShipID;
    }
    // Looked up, never created: describing the state must not start a manager.
    if (DataManager* data = world.FindObjectOfType<DataManager>()) {
        state["store"] = {{"status", qv::ToString(data->StoreStatus())}, {"message", data->StoreMessage()}};
        nlohmann::json profile = {{"status", ProfileLoadStatusName(data->ProfileStatus())}};
        // Until the profile is ready it carries its status alone. The figures belong inside this
        // check: Ships is dereferenced here and must be set by then.
        if (data->IsProfileReady()) {
            const PlayerData& player = data->playerData;
            profile["crystals"] = static_cast<int32_t>(player.Crystal);
            profile["cash"] = static_cast<int32_t>(player.Cash);
            profile["bestScore"] = static_cast<int32_t>(player.BestScore);
            profile["ships"] = *player.Ships;
            AddAccount(*data, profile);
        }
        state["profile"] = std::move(profile);
    }
    state["network"] = DescribeNetwork();
    nlohmann::json dialogs = nlohmann::json::array();
    if (DialogManager* manager = world.FindObjectOfType<DialogManager>()) {
        for (const qv::Ref<BaseDialog>& dialog : manager->dialogStack) {
            // A stack entry whose dialog no longer resolves is skipped, so the list can be shorter
            // than the stack.
            if (const BaseDialog* open = dialog.Get()) dialogs.push_back(DialogIndexName(open->dialogID));
        }
    }
    state["dialogs"] = std::move(dialogs);
    state["battle"] = DescribeBattle(world);
    return state;
}

}  // namespace quelvar::content
