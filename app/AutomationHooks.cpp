/*
 * Builds the callbacks through which an automation session inspects and drives a running world.
 * Each closure does its work when called, so it reports the world as it stands at that moment. The
 * tree callback lists the UI nodes with their paths, and locate turns a path into a point to tap.
 * All but the game action hold the world by reference, so the world must outlive the returned
 * hooks.
 */
#include "app/AutomationHooks.h"

#include "content/ContentCatalog.h"
#include "content/GameActions.h"
#include "engine/core/Screen.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/render/Png.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UITreeDump.h"

namespace quelvar::app {

qv::AutomationHooks MakeAutomationHooks(qv::World& world) {
    qv::AutomationHooks hooks;
    hooks.tree = [&world] {
        nlohmann::json nodes = nlohmann::json::array();
        for (const qv::UINodeInfo& node : qv::UITreeDump::Dump(world)) {
            nodes.push_back({{"path", node.path},
                             {"type", node.type},
                             {"active", node.active},
                             {"visible", node.visible},
                             {"enabled", node.enabled},
                             {"text", node.text},
                             {"sprite", node.sprite},
                             {"depth", node.depth},
                             {"rect",
                              {{"x", node.screenRect.x},
                               {"y", node.screenRect.y},
                               {"w", node.screenRect.width},
                               {"h", node.screenRect.height}}}});
        }
        return nodes;
    };
    hooks.locate = [&world](const std::string& path) -> std::optional<qv::Vector2> {
        qv::GameObject* object = qv::UITreeDump::Find(world, path);
        qv::Vector2 point;
        // Only what takes touches can be tapped: an active object with an enabled collider.
        if (object == nullptr || !object->ActiveInHierarchy()) return std::nullopt;
        const qv::UIBoxCollider* collider = object->GetComponent<qv::UIBoxCollider>();
        if (collider == nullptr || !collider->IsActiveAndEnabled()) return std::nullopt;
        // TapPoint fills in the point and can itself fail, so an enabled collider alone does not
        // guarantee a result.
        if (!qv::UITreeDump::TapPoint(*object, point)) return std::nullopt;
        return point;
    };
    hooks.screenshot = [&world](const std::string& file) {
        qv::Image image = qv::RenderToImage(world, qv::Screen::Width(), qv::Screen::Height());
        // A zero width ends the test before SavePng runs, so false stands for an empty render as
        // well as a failed save.
        return image.width > 0 && qv::SavePng(image, file);
    };
    hooks.state = [&world] { return content::DescribeState(world); };
    hooks.game = [](const nlohmann::json& command) { return content::RunGameAction(command); };
    return hooks;
}

}  // namespace quelvar::app
