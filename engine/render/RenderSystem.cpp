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
    for (RenderHandle& h : handlePool) h.Stop();
}

void RenderHandle::OnTransformChanged() {
    system->staleCorners[slot] = 1;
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
    if (const std::uint32_t shapes = Sprites::ShapeGeneration(); shapes != shapesSeen) {
        // A sprite was redefined in place: any kept corners may be its old ones.
        std::fill(staleCorners.begin(), staleCorners.end(), std::uint8_t{1});
        shapesSeen = shapes;
    }
    // Records of one sprite come in runs (a pool's bullets): their texture
    // coordinates are worked out once a run.
    const Sprite* uvSprite = nullptr;
    bool uvFlipX = false, uvFlipY = false;
    Vector2 uvs[4];
    building = true;
    const std::size_t count = renderers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A sprite that moved reads its object's placement, wherever that
        // lies: asked for a few records ahead, it arrives while these are
        // worked on.
        if (i + PLACEMENT_AHEAD < count && staleCorners[i + PLACEMENT_AHEAD] != 0) {
            const SpriteDraw& ahead = draws[i + PLACEMENT_AHEAD];
            if (ahead.shown && ahead.transform != nullptr) ahead.transform->PrefetchPlacement();
        }
        SpriteDraw& draw = draws[i];
        if (draw.transform == nullptr) {
            Renderer* r = renderers[i];
            if (r != nullptr && r->IsActiveAndEnabled()) {
                FlushRun();  // its items come after the run's
                r->SubmitDraws(list);
            }
            continue;
        }
        // A hidden sprite keeps its mark: nothing reads its corners meanwhile.
        if (!draw.shown) continue;
        if (staleCorners[i] != 0) {
            draw.Corners(draw.corners);
            staleCorners[i] = 0;
        }
        const Vector2(&corners)[4] = draw.corners;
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
    if (!renderer->knownToRenderSystem) {
        renderer->knownToRenderSystem = true;
        ++knownRenderers;
        GrowForKnownRenderers();
    }
    // Room made from holes rather than by growing: a steady stream of pooled
    // renderers then stays within the arrays' capacity.
    if (rendererHoles > 0 && renderers.size() == renderers.capacity() && !building) CloseRendererHoles();
    RenderHandle* handle = nullptr;
    if (freeHandles.empty()) {  // not met while every registered renderer is counted as known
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
    staleCorners.push_back(1);
    SpriteDraw& draw = draws.back();
    if (renderer->FillSpriteDraw(draw)) {
        handle->Start(renderer->gameObject().transform());
    } else {
        draw.transform = nullptr;
    }
}

void RenderSystem::Forget(Renderer* /*renderer*/) {
    if (knownRenderers > 0) --knownRenderers;
}

void RenderSystem::GrowForKnownRenderers() {
    // Twice what is known, so a scene that keeps making renderers grows
    // now and then, not at each one.
    if (handlePool.size() < knownRenderers) {
        const std::size_t target = 2 * knownRenderers + 64;
        while (handlePool.size() < target) {
            RenderHandle& handle = handlePool.emplace_back();
            handle.system = this;
            freeHandles.push_back(&handle);
        }
    }
    // Every handle may be free at once (all renderers gone to their pools).
    if (freeHandles.capacity() < handlePool.size()) freeHandles.reserve(handlePool.size());
    // Holes are closed up at a quarter of the list, so room for the known
    // renderers and half as many holes keeps the arrays from growing in a frame.
    if (renderers.capacity() < knownRenderers + knownRenderers / 2 + 64) {
        const std::size_t room = 2 * knownRenderers + 128;
        ReserveRendererArrays(room);
        // Each renderer adds an item or a quad at most (sprites; the ones that
        // submit themselves keep their own highs), sources come on top.
        list.Reserve(room, 4 * room);
    }
}

void RenderSystem::ReserveRendererArrays(std::size_t room) {
    renderers.reserve(room);
    draws.reserve(room);
    staleCorners.reserve(room);
    handles.reserve(room);
}

void RenderSystem::Resync(Renderer* renderer) {
    const int slot = SlotOf(renderer);
    if (slot < 0) return;
    SpriteDraw& draw = draws[static_cast<std::size_t>(slot)];
    // A renderer registered as a sprite stays one; the others draw themselves.
    if (draw.transform == nullptr) return;
    renderer->FillSpriteDraw(draw);
    staleCorners[static_cast<std::size_t>(slot)] = 1;
}

void RenderSystem::Unregister(Renderer* renderer) {
    const int slot = SlotOf(renderer);
    if (slot < 0) return;
    renderers[static_cast<std::size_t>(slot)] = nullptr;
    draws[static_cast<std::size_t>(slot)].transform = nullptr;
    RenderHandle* handle = handles[static_cast<std::size_t>(slot)];
    handle->Stop();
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
            staleCorners[out] = staleCorners[i];
            handles[out] = handles[i];
            handles[out]->slot = static_cast<std::uint32_t>(out);
            renderers[out] = r;
        }
        ++out;
    }
    renderers.resize(out);
    draws.resize(out);
    staleCorners.resize(out);
    handles.resize(out);
    rendererHoles = 0;
    // No room is made here: the arrays already hold every known renderer and
    // half as many holes (GrowForKnownRenderers), so closing up never grows them.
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
