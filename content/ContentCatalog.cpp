#include "content/ContentCatalog.h"

#include "content/art/MenuArt.h"
#include "content/demo/UiGallery.h"
#include "content/scenes/GameScenes.h"
#include "content/views/StartViewTemplate.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/shell/GameConfig.h"
#include "game/shell/GameManager.h"
#include "game/shell/Settings.h"
#include "game/ui/ViewIndexName.h"
#include "game/ui/ViewManager.h"

namespace quelvar::content {

void RegisterAssets() {
    qv::Resources::SetDataRoot(Settings::Get("assetsDir"));
    RegisterMenuArt();
    RegisterStartViewTemplate();
}

std::string RegisterScenes(qv::World& world, const std::string& demo) {
    if (demo.empty()) {
        RegisterGameScenes(world);
        return GameConfig::SceneName::BOOT;
    }
    if (demo == "ui") {
        RegisterUiGalleryScene(world);
        return "UiGallery";
    }
    qv::Log::Error("[Content] Nothing to run for \"" + demo + "\"");
    return {};
}

nlohmann::json DescribeState(qv::World& world) {
    nlohmann::json state = nlohmann::json::object();
    state["scene"] = world.Scenes().ActiveSceneName();
    state["view"] = ViewIndexName(ViewManager::GetCurrentViewIndex());
    if (GameManager* manager = GameManager::IsInstanceValid() ? GameManager::instance() : nullptr) {
        state["startupReady"] = manager->StartupReady();
        state["currentShipID"] = manager->currentShipID;
    }
    return state;
}

}  // namespace quelvar::content
