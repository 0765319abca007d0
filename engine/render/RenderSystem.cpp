#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace qv {

RenderSystem::RenderSystem(World& w) : world(w) {
    world.AddPhaseSystem(FramePhase::Render, this);
}

RenderSystem::~RenderSystem() {
    // Renderers that outlive the system must not write through to it.
    for (Renderer* r : renderers) {
        if (r == nullptr) continue;
        r->renderSystem = nullptr;
        r->renderSlot = -1;
    }
}

void RenderSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Render) return;
    BuildFrame(Screen::Width(), Screen::Height());
    backend->Draw(list);
}

const DrawList& RenderSystem::BuildFrame(int screenWidth, int screenHeight) {
    Compact();
    list.Clear();
    if (const Camera* camera = MainCamera()) {
        list.SetView(camera->View(screenWidth, screenHeight));
        list.SetBackground(camera->BackgroundColor());
    } else {
        ViewTransform view;
        view.orthographicSize = ViewTransform::PixelPerfectSize(screenHeight);
        view.screenWidth = screenWidth;
        view.screenHeight = screenHeight;
        list.SetView(view);
        list.SetBackground(Color::Black());
    }
    // Index loops: a renderer disabled mid-frame leaves a hole, never a shift.
    const SpriteDraw::View view = SpriteDraw::ViewOf(list.View());
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const SpriteDraw& draw = draws[i];
        if (draw.transform != nullptr) {
            draw.Submit(view, list);
            continue;
        }
        Renderer* r = renderers[i];
        if (r != nullptr && r->IsActiveAndEnabled()) r->SubmitDraws(list);
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (IRenderSource* s = sources[i]) s->SubmitDraws(list);
    }
    list.Sort();
    return list;
}

void RenderSystem::SetBackend(IRenderBackend* value) {
    backend = value != nullptr ? value : &nullBackend;
}

void RenderSystem::AddSource(IRenderSource* source) {
    if (source == nullptr || std::find(sources.begin(), sources.end(), source) != sources.end()) return;
    sources.push_back(source);
}

void RenderSystem::RemoveSource(IRenderSource* source) {
    auto it = std::find(sources.begin(), sources.end(), source);
    if (it == sources.end()) return;
    *it = nullptr;
    hasHoles = true;
}

Camera* RenderSystem::MainCamera() const {
    Camera* first = nullptr;
    for (Camera* c : cameras) {
        if (c == nullptr || !c->IsActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (first == nullptr) first = c;
    }
    return first;
}

std::size_t RenderSystem::RendererCount() const {
    return static_cast<std::size_t>(
        std::count_if(renderers.begin(), renderers.end(), [](Renderer* r) { return r != nullptr; }));
}

void RenderSystem::Register(Renderer* renderer) {
    if (renderer->renderSlot >= 0) return;
    renderer->renderSlot = static_cast<int>(renderers.size());
    renderer->renderSystem = this;
    renderers.push_back(renderer);
    draws.emplace_back();
    if (!renderer->FillSpriteDraw(draws.back())) draws.back().transform = nullptr;
}

void RenderSystem::Resync(Renderer* renderer) {
    const int slot = renderer->renderSlot;
    if (slot < 0 || slot >= static_cast<int>(renderers.size()) || renderers[slot] != renderer) return;
    SpriteDraw& draw = draws[static_cast<std::size_t>(slot)];
    if (!renderer->FillSpriteDraw(draw)) draw.transform = nullptr;
}

void RenderSystem::Unregister(Renderer* renderer) {
    const int slot = renderer->renderSlot;
    if (slot < 0 || slot >= static_cast<int>(renderers.size()) || renderers[slot] != renderer) return;
    renderers[slot] = nullptr;
    draws[static_cast<std::size_t>(slot)].transform = nullptr;
    renderer->renderSlot = -1;
    renderer->renderSystem = nullptr;
    hasHoles = true;
}

void RenderSystem::RegisterCamera(Camera* camera) {
    if (camera->cameraSlot >= 0) return;
    camera->cameraSlot = static_cast<int>(cameras.size());
    cameras.push_back(camera);
}

void RenderSystem::UnregisterCamera(Camera* camera) {
    const int slot = camera->cameraSlot;
    if (slot < 0 || slot >= static_cast<int>(cameras.size()) || cameras[slot] != camera) return;
    cameras[slot] = nullptr;
    camera->cameraSlot = -1;
    hasHoles = true;
}

void RenderSystem::Compact() {
    if (!hasHoles) return;
    // Stable: renderers keep their relative order, so equal keys keep drawing alike.
    std::size_t out = 0;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        Renderer* r = renderers[i];
        if (r == nullptr) continue;
        r->renderSlot = static_cast<int>(out);
        draws[out] = draws[i];
        renderers[out++] = r;
    }
    renderers.resize(out);
    draws.resize(out);
    out = 0;
    for (Camera* c : cameras) {
        if (c == nullptr) continue;
        c->cameraSlot = static_cast<int>(out);
        cameras[out++] = c;
    }
    cameras.resize(out);
    std::erase(sources, nullptr);
    hasHoles = false;
}

}  // namespace qv
