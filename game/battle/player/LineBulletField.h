#pragma once
// The flight of every line-gun bullet of a battle, in dense arrays.
//
// A `BulletLine` stays the pooled object the weapons take and return, with
// its fields and its rules; only the per-frame work of the hundreds in flight
// runs here, over arrays, instead of once per object: the move, the touch
// test against the enemy colliders and the draw. A bullet's own sprite
// renderer and collider are switched off when it first flies here (the field
// draws and tests for them, from what they say then) and stay off; the
// field writes its speed and position back into it, and places its
// transform there, every frame.
//
//   LineBulletField* field = LineBulletField::Of(world);  // made on first use
//   field->Add(bullet);     // BulletLine::SetDisplay does this
//   field->Remove(bullet);  // and its return to the pool this
//
// One frame, in this component's Update (dt = the frame's game time; nothing
// moves and nothing is hit while dt is 0, as the contact step rests then):
//   1. every bullet speeds up by BulletLine::ACCELERATION x dt and moves
//      (fields and transform);
//   2. the colliders on the layers each bullet's layer meets are gathered
//      once, filed in a coarse grid, and each bullet tests the ones in its
//      cell in the physics' order: the first it touches is its target;
//   3. after the search: each touch goes to BulletLine::OnTriggerEnter2D
//      (the bullet's own rule: a gun or ship is damaged and the bullet goes
//      home; anything else it passes), then bullets past their top bound go
//      home. A callback may move, return or destroy anything.
// In the render phase every bullet in view is a quad of one instance run per
// sorting layer, order, blend and texture, whatever order the bullets came in.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/IRenderSource.h"

namespace qv {
class Collider2D;
struct Sprite;
}  // namespace qv

namespace quelvar {

class BulletLine;

class LineBulletField : public qv::Component, public qv::IRenderSource {
public:
    // The world's field, made under an object of its own on first use.
    static LineBulletField* Of(qv::World& world);

    // Starts flying a bullet whose fields are set (position, angle, speed);
    // a bullet already here is left as it is.
    void Add(BulletLine& bullet);
    void Remove(BulletLine& bullet);
    int Count() const { return static_cast<int>(owners.size()); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void SubmitDraws(qv::DrawList& list) override;

private:
    static constexpr std::uint32_t NO_LOOK = 0xFFFFFFFFu;
    struct Look {
        float width = 0, height = 0;  // world size with the bullet's scale
        std::int32_t mesh = -1;       // its place in meshes; -1: nothing to draw
        std::uint32_t shared = NO_LOOK;  // its picture and tint in sharedLooks
    };
    // The pictures and tints bullets start flying with: one per weapon
    // firing, found once per bullet at Add, so the draw adds each to the
    // list once a frame by index instead of comparing looks bullet by
    // bullet. An entry no bullet uses is taken by the next new look.
    struct SharedLook {
        const qv::Sprite* sprite = nullptr;
        qv::Color color;
        std::uint32_t users = 0;
    };
    std::uint32_t ShareLook(const qv::Sprite* sprite, qv::Color color);
    void ReleaseLook(std::uint32_t shared);
    // One instance run per sorting layer, order, blend and texture: a few per
    // battle, remembered once seen, so the draw sorts a handful of items.
    struct Mesh {
        qv::DrawLayer layer;
        qv::TextureId texture = 0;
        std::uint32_t count = 0;  // this frame: bullets drawn
        std::uint32_t next = 0;   // this frame: the next instance to write
    };
    std::int32_t MeshOf(const qv::DrawLayer& layer, qv::TextureId texture);
    struct Touch {
        qv::Ref<BulletLine> bullet;
        qv::Ref<qv::Collider2D> target;
    };
    void Move(float dt);
    // True when every level from t up stands at the origin, unturned, at
    // scale 1 (a world point is a local one below it); true for none.
    static bool IsIdentityChain(const qv::Transform* t);
    void FileTargets();
    void FindTouches();
    void Deliver();
    void RemoveSlot(std::size_t slot);
    qv::PhysicsWorld2D& Physics();

    // Hot, one entry per bullet in flight, in the same order.
    std::vector<float> x, y, cosine, sine, speed, radius, top;
    std::vector<std::uint32_t> layerMask;
    // For the draw: how far the picture may reach from the centre, and its
    // instance run (-1: nothing to draw, or fully see-through).
    std::vector<float> drawReach;
    std::vector<std::int32_t> drawMesh;
    // Cold: the owner and how it looks.
    std::vector<qv::Ref<BulletLine>> owners;
    // Each owner's transform, read only after its owner checked out (an
    // object keeps its transform for life).
    std::vector<qv::Transform*> places;
    std::vector<Look> looks;
    std::vector<SharedLook> sharedLooks;
    std::vector<std::uint32_t> listLooks;  // this frame: each shared look's index in the list, or NO_LOOK

    // This frame's targets, filed in a grid of cells about CELL_SIZE world
    // units wide over the box that holds them all (reach).
    static constexpr float CELL_SIZE = 1;
    static constexpr int MAX_CELLS_PER_SIDE = 32;
    struct Grid {
        qv::Aabb2D reach;
        int cellsX = 0, cellsY = 0;  // 0: no targets this frame
        float perCellX = 1 / CELL_SIZE, perCellY = 1 / CELL_SIZE;  // cells per world unit
        int CellX(float at) const;
        int CellY(float at) const;
    };
    // Worked out by Move for FileTargets: the layers this frame's bullets meet, the widest bullet.
    std::uint32_t targetMask = 0;
    float widestBullet = 0;
    std::vector<qv::ColliderProxy> targets;
    std::vector<qv::Aabb2D> targetBounds;  // grown by the widest bullet
    std::vector<std::int32_t> cellStart;   // prefix sums into cellTargets, one past each cell
    std::vector<std::int32_t> cellTargets;
    Grid grid;

    std::vector<Mesh> meshes;
    std::vector<std::uint8_t> shown;  // this frame's draw: in view or not, per bullet
    std::vector<Touch> touches;
    std::vector<qv::Ref<BulletLine>> gone;
    std::vector<BulletLine*> live;  // this frame's write-back: the owners still here
    bool registered = false;
    qv::PhysicsWorld2D* physics = nullptr;  // this world's, found once

    static inline qv::Ref<LineBulletField> current;
};

}  // namespace quelvar
