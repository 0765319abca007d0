#pragma once
// Runs tweens in the world's tween phase (after routines, before LateUpdate).
// A world has two engines, PrimaryTweenEngine and SecondaryTweenEngine, each a
// world system with its own preallocated slots; Tweens::Primary() and
// Tweens::Secondary() reach the current world's. A tween holds a Ref to its
// transform (or owner) and ends silently when that object is destroyed; a
// pool ends an instance's tweens when it takes the instance back. Each
// object's tweens are linked together, so cancelling them costs what that
// object has, not what the engine runs.
//
// Timing: a tween made during frame N takes its first step in frame N + 1,
// so it ends exactly `delay + duration` seconds of its clock (game time, or
// unscaled time) after the frame it was made in. Its start value is taken
// when the delay is over.
//
// Room: Init(capacity) sets aside slots; a steady frame with up to that many
// tweens allocates nothing. When every slot is taken the engine logs an
// error and grows (doubling): a tween is never dropped, but the error says
// the capacity asked for was too small.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSlot.h"

namespace qv {

class TweenEngine : public FrameSystem {
public:
    static constexpr std::size_t DEFAULT_CAPACITY = 64;

    explicit TweenEngine(World& world);
    ~TweenEngine() override = default;

    // Makes room for at least `capacity` simultaneous tweens; running tweens go on.
    void Init(std::size_t capacity);
    std::size_t Capacity() const { return slots.size(); }
    std::size_t RunningCount() const { return running; }

    // World-space move of a transform to `to`.
    TweenHandle Move(Transform& target, Vector3 to, float duration);
    // Local-position move (relative to the parent).
    TweenHandle LocalMove(Transform& target, Vector3 to, float duration);
    // A float from `from` to `to`, handed to `onUpdate` every step. `owner`
    // (may be null) cancels it and ends it with its destruction.
    TweenHandle Value(GameObject* owner, float from, float to, float duration,
                      std::function<void(float)> onUpdate);
    // Shakes the local position around where it is when the shake starts and
    // puts it back there exactly at the end (or when cancelled). `strength`
    // is the largest swing per axis, `period` the seconds of one swing,
    // `amplitude` what is left of the swing near the end (see TweenShake.h).
    TweenHandle Shake(Transform& target, float duration, Vector3 strength, float amplitude, float period);

    // Ends every tween of the object (moves and shakes of its transform,
    // value tweens it owns); with callComplete their completion callbacks run.
    // Returns how many ended.
    int Cancel(const GameObject* object, bool callComplete = false);
    // The same for every object of a hierarchy, in one pass over the tweens.
    int CancelHierarchy(const GameObject* root, bool callComplete = false);
    bool IsTweening(const GameObject* object) const;

    void RunPhase(FramePhase phase) override;

protected:
    TweenEngine() = default;  // detached: makes no tweens (no current world)

private:
    friend class TweenHandle;
    friend class Tweens;
    struct Entry {
        std::uint32_t index;
        std::uint32_t generation;
    };

    TweenSlot* Resolve(const TweenHandle& handle);
    const TweenSlot* Resolve(const TweenHandle& handle) const;
    TweenHandle Acquire(TweenKind kind, float duration);
    void Grow(std::size_t capacity);
    void Release(std::uint32_t index);
    void Step(std::uint32_t index, float deltaTime);
    void Begin(TweenSlot& slot, Transform* target);
    void Apply(std::uint32_t index, Transform* target, float progress, bool done);
    void CallUpdate(std::uint32_t index, float value);
    void Finish(std::uint32_t index, bool callComplete);
    bool EndOne(const TweenHandle& handle, bool callComplete);
    void Compact();
    void LinkOwner(std::uint32_t index, const GameObject* owner);
    void UnlinkOwner(std::uint32_t index);
    // Adds the running tweens owned by `object` to `ending`.
    void CollectOwned(const GameObject* object, std::vector<Entry>& ending) const;
    void CollectHierarchy(const Transform& root, std::vector<Entry>& ending) const;
    int EndAll(std::vector<Entry>& ending, bool callComplete);

    World* world = nullptr;
    std::deque<TweenSlot> slots;  // a deque: callbacks may add slots while one of them runs
    std::vector<std::uint32_t> freeSlots;
    std::vector<Entry> order;  // running tweens in creation order; stale entries wait for Compact
    std::size_t running = 0;
    int traversing = 0;
    std::uint64_t nextSerial = 0;
    std::vector<std::uint32_t> ownerHeads;  // first slot of each owner's tweens, by registry index
    // Bit k: registry index k heads a list. A pool cancels the tweens of
    // every object it takes back, and most own none: the bits are 32 times
    // denser than the heads, so that answer rarely waits for memory.
    std::vector<std::uint64_t> ownerBits;
    bool MayOwn(std::uint32_t key) const {
        return key != 0 && key / 64 < ownerBits.size() && (ownerBits[key / 64] >> (key % 64) & 1) != 0;
    }
    std::deque<std::vector<Entry>> endingLists;  // one per nesting level of cancels (callbacks may cancel)
    std::size_t endingDepth = 0;
};

class PrimaryTweenEngine final : public TweenEngine {
public:
    explicit PrimaryTweenEngine(World& world) : TweenEngine(world) {}

private:
    friend class Tweens;
    PrimaryTweenEngine() = default;
};

class SecondaryTweenEngine final : public TweenEngine {
public:
    explicit SecondaryTweenEngine(World& world) : TweenEngine(world) {}

private:
    friend class Tweens;
    SecondaryTweenEngine() = default;
};

}  // namespace qv
