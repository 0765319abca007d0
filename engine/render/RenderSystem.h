#pragma once
// Gathers the frame's drawing and hands it to the backend. In the render phase
// it clears its draw list, adds every active renderer (in the order they were
// enabled), then every registered source (particle systems, UI), sorts the
// list and gives it to the active backend. Every buffer is reused, so a
// steady frame allocates nothing.
//
// Sprite renderers are drawn from a dense array of their drawing data
// (SpriteDraw), kept beside the renderer list in the same order, so the
// frame reads neither the renderer components nor a virtual call per sprite.
// The quads' corners are kept there too and worked out again only for
// sprites that moved (RenderHandle), so a sprite standing still costs no
// read of its transform.
// Consecutive sprites with one sorting key and texture go into the list as
// one run of quads (DrawKind::Quad items hold several): they would have
// been neighbours in the sorted list anyway, so the draw order is the same,
// and the sort carries one item where it carried hundreds.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/IRenderSource.h"
#include "engine/render/SpriteDraw.h"

namespace qv {

class Camera;
class Renderer;
class RenderSystem;

// A registered renderer's place in its render system's arrays. The handles
// sit in a pool of the system's own, so closing up the holes left by
// renderers that went away touches no renderer. A sprite's handle also
// watches the object's transform and marks the sprite's kept corners stale
// when it moves (the frame works them out again; the placement is not read
// here, since the notice may come while the hierarchy is being marked).
struct RenderHandle final : TransformWatcher {
    RenderSystem* system = nullptr;
    std::uint32_t slot = 0;
    void Start(Transform& t) { Watch(t); }
    void Stop() { Unwatch(); }
    void OnTransformChanged() override;
};

class RenderSystem final : public FrameSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;
    void RunPhase(FramePhase phase) override;

    // Builds and sorts the list for a screen of the given size from the
    // current state, without drawing it (screenshots use this).
    const DrawList& BuildFrame(int screenWidth, int screenHeight);
    const DrawList& LastList() const { return list; }

    // nullptr restores the built-in null backend. The backend must outlive its use.
    void SetBackend(IRenderBackend* backend);
    IRenderBackend& Backend() { return *backend; }
    NullRenderBackend& NullBackend() { return nullBackend; }

    void AddSource(IRenderSource* source);
    void RemoveSource(IRenderSource* source);

    Camera* MainCamera() const;
    std::size_t RendererCount() const;

    // Renderers and cameras call these from their enable / disable hooks.
    void Register(Renderer* renderer);
    void Unregister(Renderer* renderer);
    // A renderer that registered once is going for good (its destroy hook).
    void Forget(Renderer* renderer);
    // A renderer's drawing data has changed (its setters call this).
    void Resync(Renderer* renderer);
    void RegisterCamera(Camera* camera);
    void UnregisterCamera(Camera* camera);

private:
    friend struct RenderHandle;
    void Compact();
    // Adds the quads gathered for the current run to the list as one item.
    void FlushRun();
    void CloseRendererHoles();
    // Makes room, ahead, for every renderer known to this system to be
    // registered at once (with holes to spare), handles included.
    void GrowForKnownRenderers();
    void ReserveRendererArrays(std::size_t room);
    // The renderer's slot, or -1 when it is not registered here.
    int SlotOf(const Renderer* renderer) const;

    World& world;
    DrawList list;
    // Holes (nullptr) are skipped by the frame and closed up once they are a
    // quarter of the list, or when a new renderer would otherwise grow it:
    // pools leave a few every frame, and closing them up each frame moved
    // nearly every entry.
    std::vector<Renderer*> renderers;
    std::vector<SpriteDraw> draws;     // one per renderer; transform == nullptr: it submits itself
    // One per renderer: the record's kept corners must be worked out again.
    // Apart from the records, so a moving sprite's notice writes into a small
    // array that stays in cache rather than into its record, wherever that is.
    std::vector<std::uint8_t> staleCorners;
    std::uint32_t shapesSeen = 0;  // Sprites::ShapeGeneration() the kept corners were worked out under
    std::vector<RenderHandle*> handles;   // one per renderer
    std::deque<RenderHandle> handlePool;  // a deque keeps their addresses as it grows
    std::vector<RenderHandle*> freeHandles;  // room for every handle in the pool
    // Renderers that have registered here once and are not destroyed: the
    // most that can be registered at the same time. The arrays and handles
    // grow with it, when a renderer first registers (an object being made:
    // pools make theirs before the battle), so that a frame in which more
    // renderers than ever come back from their pools allocates nothing.
    std::size_t knownRenderers = 0;
    // The run of quads being gathered: written here, then copied into the
    // list in one piece once its length is known (a run is cut at
    // RUN_QUADS, so it stays in the nearest cache).
    static constexpr std::size_t RUN_QUADS = 256;
    std::vector<DrawVertex> runVertices;  // RUN_QUADS * 4, allocated once
    std::size_t runQuads = 0;
    DrawLayer runLayer;
    TextureId runTexture = 0;
    std::vector<Camera*> cameras;
    std::vector<IRenderSource*> sources;
    bool hasHoles = false;         // cameras or sources to close up
    std::size_t rendererHoles = 0;
    bool building = false;  // in BuildFrame's loop: slots must not move
    NullRenderBackend nullBackend;
    IRenderBackend* backend = &nullBackend;
};

}  // namespace qv
