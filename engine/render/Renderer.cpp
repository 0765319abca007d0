/*
 * Keeps a renderer's registration in its world's RenderSystem in step with its enabled state and
 * lifetime, and passes on changes to its drawing data.
 */
#include "engine/render/Renderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace qv {

void Renderer::SetSortingLayerName(std::string_view name) {
    const int id = SortingLayers::Find(name);
    if (id < 0) Log::Error("[Renderer] No sorting layer named " + std::string(name) + "; drawing on Default");
    sortingLayer = id < 0 ? SortingLayers::DEFAULT_ID : id;
    DrawChanged();
}

void Renderer::DrawChanged() {
    // Without a handle there is nothing to update: registering fills the record afresh.
    if (renderHandle != nullptr) renderHandle->system->Resync(this);
}

void Renderer::OnEnable() {
    world().System<RenderSystem>().Register(this);
}

void Renderer::EngineOnDisable() {
    if (RenderSystem* system = world().FindSystem<RenderSystem>()) system->Unregister(this);
}

void Renderer::EngineOnDestroy() {
    if (!knownToRenderSystem) return;
    if (RenderSystem* system = world().FindSystem<RenderSystem>()) system->Forget(this);
    // Cleared so that a renderer is taken off the system's count only once.
    knownToRenderSystem = false;
}

}  // namespace qv
