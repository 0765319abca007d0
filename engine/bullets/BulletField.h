#pragma once
// Enemy bullets as data: one dense array per attribute, no object, transform
// or collider per bullet. Usage:
//
//   BulletField field;                      // the owner keeps it for the battle
//   field.Reserve(4096);                    // the steady state then allocates nothing
//   field.SetEvents(&owner);                // near-ship and left-the-field reports
//   BulletId id = field.Add({0, 4}, 180);   // still, until launched
//   field.SetSpriteAndOrder(id, field.SpriteIndex("EB_3"), 6);
//   field.Launch(id, motion);               // moves from the next Step on
//   ...every frame: field.SetTarget(...); field.SetProbe(...); field.Step(dt);
//   field.Remove(id);                       // `id` reads stale from now on
//
// One Step moves every launched bullet by the rules of BulletMotion.h, then
// measures it: a bullet within the probe's radius of the probe's centre is
// reported to OnBulletNear with its distance; a bullet outside its half
// field (|x| > halfField.x or |y| > halfField.y) is reported to
// OnBulletLeft. A near bullet is reported as near first and, if it is still
// there and outside its field afterwards, as left. Reports are collected
// while moving (no outside code runs in that loop) and delivered after it, in
// the order the bullets were measured, so a report may remove, add or change
// any bullet. Bullets added during the delivery first move in the next Step.
// A probe with a far radius reports the bullets between its two radii as
// near as well, in the same order, until the listener drops the far reports
// (DropFarReports) for the rest of that delivery.
// The field never removes a bullet by itself: the owner decides (a pool
// returns the bullet, which keeps the pool's books right). Without events set,
// bullets that leave their field are removed.
//
// Drawing: registered with a RenderSystem (AddSource), the field adds one
// quad per bullet that has a sprite, on its sorting layer at the bullet's
// order: one instance run per order and texture, so the draw list sorts a few
// items rather than one per bullet, and the SDL backend draws all bullets of
// one order and sheet in a single call.
//
// Handles: Remove bumps the slot's generation and frees the slot; the last
// dense bullet moves into the hole (dense order changes, slots do not).
// Slots are reused last-freed first. Growing past the reserve doubles the
// arrays (one log line), so a battle that outgrows its estimate goes on.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/bullets/BulletId.h"
#include "engine/bullets/BulletMotion.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/IRenderSource.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace qv {

struct Sprite;

class BulletFieldEvents {
public:
    virtual ~BulletFieldEvents() = default;
    virtual void OnBulletNear(BulletId id, float distance) = 0;
    virtual void OnBulletLeft(BulletId id) = 0;
};

class BulletField final : public IRenderSource {
public:
    static constexpr std::uint16_t NO_SPRITE = 0;

    BulletField();
    ~BulletField() override = default;
    BulletField(const BulletField&) = delete;
    BulletField& operator=(const BulletField&) = delete;

    // Room for `count` bullets (and their reports) without allocating.
    void Reserve(int count);
    int Capacity() const { return capacity; }
    void SetEvents(BulletFieldEvents* events) { listener = events; }

    // --- bullets ---
    // A still bullet at `position` with rotation `angleDegrees`: drawn, not
    // moved or measured until launched. Half field (7.5, 15), scale 1.
    BulletId Add(Vector2 position, float angleDegrees);
    // False (and nothing happens) for a stale handle.
    bool Remove(BulletId id);
    void Clear();
    bool IsAlive(BulletId id) const { return DenseOf(id) >= 0; }
    int Count() const { return static_cast<int>(slotOfDense.size()); }
    // The number of slots ever made (the owner sizes its per-slot records by it).
    int SlotCount() const { return static_cast<int>(generation.size()); }
    // The live handle of a slot; a stale one when the slot holds no bullet.
    BulletId IdOfSlot(std::uint32_t slot) const {
        if (slot >= generation.size() || denseOfSlot[slot] == 0xFFFFFFFFu) return {slot, 0};
        return {slot, generation[slot]};
    }
    // The handle of the bullet at dense index `i` (0 <= i < Count()).
    BulletId IdAt(int i) const { return {slotOfDense[i], generation[slotOfDense[i]]}; }

    // Starts the motion: rotation = motion.angle, counter 0. Relaunching a
    // moving bullet starts it again.
    void Launch(BulletId id, const BulletMotion& motion);
    // Keeps the bullet where it is, no longer moved or measured.
    void Stop(BulletId id);
    bool IsMoving(BulletId id) const;

    void SetPose(BulletId id, Vector2 position, float angleDegrees);
    void SetSprite(BulletId id, std::uint16_t sprite);
    void SetOrder(BulletId id, int order);
    // Both at once, as a shot sets them: one draw-key lookup instead of two.
    void SetSpriteAndOrder(BulletId id, std::uint16_t sprite, int order);
    void SetScale(BulletId id, float scale);
    void SetHalfField(BulletId id, Vector2 halfWidthHeight);

    Vector2 Position(BulletId id) const;
    float Rotation(BulletId id) const;
    float Speed(BulletId id) const;
    int Order(BulletId id) const;
    std::uint16_t SpriteOf(BulletId id) const;
    float Scale(BulletId id) const;

    // The bullets (launched or not) within `radius` of `centre`, appended to
    // `out` in dense order; a blast or a catcher then acts on them by handle.
    void FindWithin(Vector2 centre, float radius, std::vector<BulletId>& out) const;

    // --- the frame ---
    // Homing bullets steer toward the target while there is one.
    void SetTarget(Vector2 position) { target = position, hasTarget = true; }
    void ClearTarget() { hasTarget = false; }
    // Bullets within `radius` of `centre` are reported near; a radius below 0
    // turns it off. With a `farRadius` beyond it, the bullets between the two
    // are reported near too, in the same dense order as the rest, until the
    // listener calls DropFarReports: a listener that wants the far ones only
    // for a while (a catcher with room left) ends them there, and the far
    // bullets after that cost the step nothing.
    void SetProbe(Vector2 centre, float radius, float farRadius = -1) {
        probeCentre = centre, probeRadius = radius, probeFarRadius = farRadius;
    }
    void ClearProbe() { probeRadius = probeFarRadius = -1; }
    // While reports are delivered: the rest of this step's bullets beyond the
    // near radius are not reported near (one that left its field is still
    // reported left). Anywhere else it does nothing.
    void DropFarReports() { farReports = false; }
    void Step(float dt);

    // --- drawing ---
    // The index of a sprite name, registered on first use (which allocates
    // once per name); the sprite itself is looked up again whenever the
    // sprites or textures have changed since the last draw.
    std::uint16_t SpriteIndex(std::string_view spriteName);
    const std::string& SpriteName(std::uint16_t index) const { return spriteNames[index]; }
    // The sorting layer all bullets draw on ("Default" until set).
    void SetSortingLayer(std::string_view layerName);
    int SortingLayerId() const { return sortingLayer; }
    void SubmitDraws(DrawList& list) override;
    int LastDrawCount() const { return lastDrawCount; }

private:
    // TURNING: launched with a turn rate, so with HOMING and WAVING it marks
    // the bullets the steering pass visits.
    enum Flag : std::uint8_t { MOVING = 1, HOMING = 2, WAVING = 4, TURNING = 8 };
    struct Report {
        BulletId id;
        float distance;
        std::uint32_t at;  // its dense place when measured
        bool near;
        bool far;          // beyond the near radius: dropped with the far reports
    };
    // A far bullet not yet delivered whose dense place, or position, changed
    // during the delivery: who it was and how far it was when measured.
    struct KeptFar {
        std::uint32_t at;
        BulletId id;
        float distance;
    };
    int DenseOf(BulletId id) const {
        if (id.slot >= generation.size() || generation[id.slot] != id.generation) return -1;
        return static_cast<int>(denseOfSlot[id.slot]);
    }
    void MoveAndMeasure(float dt);
    void Turn(int i, std::uint8_t flags, float dt);
    void Deliver();
    // Far bullets measured before dense place `end` and not yet delivered, in
    // order, while the far reports are on.
    void DeliverFar(std::uint32_t end);
    // Called before dense place i changes hands or its bullet moves while far
    // reports are pending: the place's measured bullet is kept by handle.
    void KeepFar(std::uint32_t i);
    float MeasuredDistance(std::uint32_t i) const;
    void Grow(int atLeast);
    template <typename Fn>
    void ForEachColumn(Fn&& fn);
    bool Outside(int i) const { return std::fabs(x[i]) > halfW[i] || std::fabs(y[i]) > halfH[i]; }

    // Per dense bullet.
    std::vector<float> x, y, dirX, dirY, rotation, baseAngle, speed, acceleration, turn;
    std::vector<float> homingRange, waveSpeed, waveRange, halfW, halfH, scale;
    std::vector<std::int32_t> counter;
    std::vector<std::int16_t> order;
    std::vector<std::uint16_t> sprite;
    std::vector<std::uint8_t> flags;
    std::vector<std::uint32_t> keyOf;  // index into keys
    std::vector<std::uint32_t> slotOfDense;
    // Per slot.
    std::vector<std::uint32_t> generation, denseOfSlot;
    std::vector<std::uint32_t> freeSlots;

    // Near and left reports are listed as the bullets are measured; the far
    // ones (between the probe's radii, most of them in a dense volley) are
    // only marked in `measured` and found there as the delivery reaches their
    // dense places, so those dropped are never looked at.
    std::vector<Report> reports;
    std::vector<std::uint8_t> measured;  // per dense bullet: near, outside or far after this step
    std::vector<KeptFar> keptFar;
    // While delivering: the far marks not yet reached, [farCursor, farEnd),
    // while farPending; farReports until the listener drops them. A dropped
    // far bullet still gets its left report if, kept because the listener
    // moved it or changed its field, it is outside when its turn comes.
    std::uint32_t farCursor = 0, farEnd = 0;
    std::uint32_t keptAhead = 0;  // kept far marks not yet reached
    bool farPending = false, farReports = false;
    BulletFieldEvents* listener = nullptr;
    Vector2 target, probeCentre, measuredCentre;
    bool hasTarget = false;
    float probeRadius = -1, probeFarRadius = -1;
    int capacity = 0;
    bool delivering = false;

    struct SpriteCache {
        const Sprite* sprite = nullptr;
        TextureId texture = 0;
        Rect uv;
        Vector2 size, pivot;
        std::uint32_t look = 0;  // this frame's look in the draw list
    };
    void RefreshSprites();
    // Every bullet carries the index of its (order, sprite) pair, kept as the
    // pair is set, so a frame's draw reads one small number per bullet instead
    // of finding its group by order and sprite. A battle meets a few dozen
    // pairs; the table forgets the unused ones when it fills.
    struct DrawKey {
        std::int16_t order;
        std::uint16_t sprite;
    };
    std::uint32_t KeyIndex(std::int16_t bulletOrder, std::uint16_t bulletSprite);
    void ForgetUnusedKeys();
    void RehashKeys();
    std::vector<DrawKey> keys;                // [0] is (0, NO_SPRITE), what Add gives
    std::vector<std::uint32_t> keyHash;       // open addressing: key index + 1; 0 is empty
    std::size_t keysBeforeForgetting = 256;   // the table is swept of unused pairs when it reaches this
    // This frame, per key: where its bullets' quads go and how big they are.
    struct KeyDraw {
        std::int32_t group;  // -1: not drawn
        float width, height;
        std::uint32_t look;
    };
    std::vector<KeyDraw> keyDraws;
    struct DrawGroup {
        std::int16_t order;
        TextureId texture;
        std::uint32_t count;
        bool met;             // met yet in this frame's count
    };
    // Counts each group's bullets in dense order and lists the groups as they
    // are first met (the order their instance runs are added in); true when
    // the groups are so mixed that Regroup pays.
    bool CountGroups();
    std::int32_t FindGroup(std::int16_t bulletOrder, const SpriteCache& look);
    void Regroup();
    std::vector<std::uint32_t> order2dense;
    // Regroup's stretches of bullets that keep their order: `length` bullets
    // from dense place `from` go to `to`.
    struct Stretch {
        std::uint32_t to, from, length;
    };
    std::vector<Stretch> copies;
    // One spare column of each element type, as large as the columns, for Regroup.
    struct Spares {
        std::vector<float> f32;
        std::vector<std::int32_t> i32;
        std::vector<std::int16_t> i16;
        std::vector<std::uint16_t> u16;
        std::vector<std::uint8_t> u8;
        std::vector<std::uint32_t> u32;
        template <typename T>
        std::vector<T>& For() {
            if constexpr (std::is_same_v<T, float>) return f32;
            else if constexpr (std::is_same_v<T, std::int32_t>) return i32;
            else if constexpr (std::is_same_v<T, std::int16_t>) return i16;
            else if constexpr (std::is_same_v<T, std::uint16_t>) return u16;
            else if constexpr (std::is_same_v<T, std::uint8_t>) return u8;
            else return u32;
        }
        void Reserve(std::size_t count) {
            f32.reserve(count), i32.reserve(count), i16.reserve(count);
            u16.reserve(count), u8.reserve(count), u32.reserve(count);
        }
    };
    Spares spares;
    std::vector<DrawGroup> groups;
    std::vector<std::int32_t> groupsMet;    // group indices, first met first
    std::vector<std::uint32_t> cursor;      // per group: the next instance to write
    // This frame's runs of one key in dense order: run r ends (one past) at
    // runEnds[r] and starts where run r - 1 ended.
    std::vector<std::uint32_t> runEnds;
    std::uint32_t runCount = 0;
    // Bit i: dense bullet i starts a run (the first, or another key than the
    // one before it). Kept by every change of keys or dense places.
    std::vector<std::uint64_t> runStarts;
    void MarkRunStart(std::uint32_t i);
    // After a bullet's order or sprite changed: its key, and the runs it
    // may start or end.
    void Rekey(int i);
    static constexpr std::size_t SHORTCUTS = 64;
    std::array<std::int32_t, SHORTCUTS> shortcut{};
    int drawnCount = 0;
    std::vector<std::string> spriteNames;  // [0] is NO_SPRITE
    std::vector<SpriteCache> spriteCache;
    // What the sprite pointers were found under: Sprites::Generation(),
    // Textures::Epoch() and the number of names (0: never looked up).
    std::uint32_t foundGeneration = 0, foundEpoch = 0;
    std::size_t foundNames = 0;
    int sortingLayer = 0;
    int lastDrawCount = 0;
};

}  // namespace qv
