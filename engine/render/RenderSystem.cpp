#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace qv {
namespace {
// How many records ahead the frame asks for an object's placement.
constexpr std::size_t PLACEMENT_AHEAD = 8;

bool SameKey(const DrawLayer& a, const DrawLayer& b) {
    return a.sortingLayer == b.sortingLayer && a.order == b.order && a.space == b.space && a.blend == b.blend;
}
}  // namespace

RenderSystem::RenderSystem(World& w) : world(w), runVertices(RUN_QUADS * 4) {
    world.AddPhaseSystem(FramePhase::Render, this);
}

RenderSystem::~RenderSystem() {
    // Renderers that outlive the system must not write through to it.
    for (Renderer* r : renderers) {
        if (r != nullptr) r->renderHandle = nullptr;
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
    // Records of one sprite come in runs (a pool's bullets): their texture
    // coordinates are worked out once a run.
    const Sprite* uvSprite = nullptr;
    bool uvFlipX = false, uvFlipY = false;
    Vector2 uvs[4];
    building = true;
    const std::size_t count = renderers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Each sprite reads its object's placement, wherever that lies:
        // asked for a few records ahead, it arrives while these are worked on.
        if (i + PLACEMENT_AHEAD < count) {
            const SpriteDraw& ahead = draws[i + PLACEMENT_AHEAD];
            if (ahead.shown && ahead.transform != nullptr) ahead.transform->PrefetchPlacement();
        }
        const SpriteDraw& draw = draws[i];
        if (draw.transform == nullptr) {
            Renderer* r = renderers[i];
            if (r != nullptr && r->IsActiveAndEnabled()) {
                FlushRun();  // its items come after the run's
                r->SubmitDraws(list);
            }
            continue;
        }
        if (!draw.shown) continue;
        Vector2 corners[4];
        draw.Corners(corners);
        // Off screen: nothing to draw, and nothing for the sort to carry.
        if (view.cull && SpriteDraw::Outside(view, corners)) continue;
        const TextureId texture = draw.sprite->texture;
        if (runQuads > 0 && (runQuads == RUN_QUADS || texture != runTexture || !SameKey(draw.layer, runLayer))) {
            FlushRun();
        }
        if (runQuads == 0) runLayer = draw.layer, runTexture = texture;
        if (draw.sprite != uvSprite || draw.flipX != uvFlipX || draw.flipY != uvFlipY) {
            uvSprite = draw.sprite, uvFlipX = draw.flipX, uvFlipY = draw.flipY;
            SpriteDraw::Uvs(*uvSprite, uvFlipX, uvFlipY, uvs);
        }
        DrawVertex* out = runVertices.data() + runQuads * 4;
        for (int k = 0; k < 4; ++k) out[k] = {corners[k], uvs[k], draw.color};
        ++runQuads;
    }
    FlushRun();
    building = false;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (IRenderSource* s = sources[i]) s->SubmitDraws(list);
    }
    list.Sort();
    return list;
}

void RenderSystem::FlushRun() {
    if (runQuads == 0) return;
    const std::uint32_t first = list.AddQuads(runLayer, runTexture, static_cast<std::uint32_t>(runQuads));
    std::copy_n(runVertices.data(), runQuads * 4, list.WritableVertices().data() + first);
    runQuads = 0;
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

int RenderSystem::SlotOf(const Renderer* renderer) const {
    const RenderHandle* handle = renderer->renderHandle;
    if (handle == nullptr || handle->system != this) return -1;
    return static_cast<int>(handle->slot);
}

void RenderSystem::Register(Renderer* renderer) {
    if (renderer->renderHandle != nullptr) return;
    // Room made from holes rather than by growing: a steady stream of pooled
    // renderers then stays within the arrays' capacity.
    if (rendererHoles > 0 && renderers.size() == renderers.capacity() && !building) CloseRendererHoles();
    RenderHandle* handle = nullptr;
    if (freeHandles.empty()) {
        handle = &handlePool.emplace_back();
        handle->system = this;
    } else {
        handle = freeHandles.back();
        freeHandles.pop_back();
    }
    handle->slot = static_cast<std::uint32_t>(renderers.size());
    renderer->renderHandle = handle;
    renderers.push_back(renderer);
    handles.push_back(handle);
    draws.emplace_back();
    SpriteDraw& draw = draws.back();
    if (!renderer->FillSpriteDraw(draw)) draw.transform = nullptr;
}

void RenderSystem::Resync(Renderer* renderer) {
    const int slot = SlotOf(renderer);
    if (slot < 0) return;
    SpriteDraw& draw = draws[static_cast<std::size_t>(slot)];
    // A renderer registered as a sprite stays one; the others draw themselves.
    if (draw.transform != nullptr) renderer->FillSpriteDraw(draw);
}

void RenderSystem::Unregister(Renderer* renderer) {
    const int slot = SlotOf(renderer);
    if (slot < 0) return;
    renderers[static_cast<std::size_t>(slot)] = nullptr;
    draws[static_cast<std::size_t>(slot)].transform = nullptr;
    RenderHandle* handle = handles[static_cast<std::size_t>(slot)];
    handles[static_cast<std::size_t>(slot)] = nullptr;
    freeHandles.push_back(handle);
    renderer->renderHandle = nullptr;
    ++rendererHoles;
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

void RenderSystem::CloseRendererHoles() {
    // Stable: renderers keep their relative order, so equal keys keep drawing alike.
    std::size_t out = 0;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        Renderer* r = renderers[i];
        if (r == nullptr) continue;
        if (out != i) {
            draws[out] = draws[i];
            handles[out] = handles[i];
            handles[out]->slot = static_cast<std::uint32_t>(out);
            renderers[out] = r;
        }
        ++out;
    }
    renderers.resize(out);
    draws.resize(out);
    handles.resize(out);
    rendererHoles = 0;
    // Room for the holes to come: closed up at a quarter of the list, so
    // with half the list to spare a steady stream of pooled renderers comes
    // back here only that often, and never grows the arrays. When it must
    // grow, it grows to twice the live list: a battle's live count wanders
    // up and down, and reserving just enough for each new high would
    // allocate again at every one of them.
    if (renderers.capacity() < out + out / 2 + 64) {
        const std::size_t room = 2 * out + 128;
        renderers.reserve(room);
        draws.reserve(room);
        handles.reserve(room);
    }
}

void RenderSystem::Compact() {
    if (rendererHoles > 0 && rendererHoles * 4 >= renderers.size()) CloseRendererHoles();
    if (!hasHoles) return;
    std::size_t out = 0;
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
