#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenShake.h"

namespace qv {
namespace {
// Clocks are sums of float frame times: an end that the sum misses by
// rounding (50 steps of 0.02f fall just short of 1 s) still counts as reached.
constexpr double END_TOLERANCE = 1e-5;
}  // namespace

TweenEngine::TweenEngine(World& w) : world(&w) {
    w.AddPhaseSystem(FramePhase::Tweens, this);
    Grow(DEFAULT_CAPACITY);
}

void TweenEngine::Init(std::size_t capacity) {
    if (world == nullptr) return;
    if (capacity > slots.size()) Grow(capacity);
}

void TweenEngine::Grow(std::size_t capacity) {
    const std::size_t first = slots.size();
    freeSlots.reserve(capacity);
    order.reserve(2 * capacity);  // stale entries of one pass plus the tweens made during it
    // A cancel may end every tween at once. The outermost list is made
    // here; nested cancels (from completion callbacks) make theirs when first met.
    // Lists a cancel is walking right now (a completion callback made the
    // tween that ran out of room) must not move under it: they get their
    // room when their cancel is next met.
    if (endingLists.empty()) endingLists.emplace_back();
    for (std::size_t i = endingDepth; i < endingLists.size(); ++i) endingLists[i].reserve(capacity);
    for (std::size_t i = first; i < capacity; ++i) slots.emplace_back();
    // Lowest index on top of the stack.
    for (std::size_t i = capacity; i > first; --i) freeSlots.push_back(static_cast<std::uint32_t>(i - 1));
}

// ---------------------------------------------------------------- making tweens

TweenHandle TweenEngine::Acquire(TweenKind kind, float duration) {
    if (world == nullptr) {
        Log::Error("[TweenEngine] No world: tween not made");
        return {};
    }
    if (freeSlots.empty()) {
        const std::size_t grown = slots.empty() ? DEFAULT_CAPACITY : slots.size() * 2;
        Log::Error("[TweenEngine] Out of room for tweens (" + std::to_string(slots.size()) +
                   "); growing to " + std::to_string(grown));
        Grow(grown);
    }
    const std::uint32_t index = freeSlots.back();
    freeSlots.pop_back();
    TweenSlot& s = slots[index];
    s.kind = kind;
    s.ease = Ease::Linear;
    s.active = true;
    s.started = false;
    s.unscaled = false;
    s.hasOwner = false;
    s.inCallback = false;
    s.freeWhenDone = false;
    s.createdFrame = world->Time().frameCount;
    s.target.Reset();
    s.owner.Reset();
    s.from = s.to = Vector3::Zero();
    s.valueFrom = s.valueTo = 0;
    s.duration = duration > 0 ? duration : 0;
    s.delay = 0;
    s.amplitude = s.period = 0;
    s.elapsed = 0;
    s.serial = nextSerial++;
    if (traversing == 0 && order.size() == order.capacity()) Compact();
    order.push_back({index, s.generation});
    ++running;
    return TweenHandle(this, index, s.generation);
}

TweenHandle TweenEngine::Move(Transform& target, Vector3 to, float duration) {
    TweenHandle h = Acquire(TweenKind::Move, duration);
    if (TweenSlot* s = Resolve(h)) {
        s->target = &target;
        s->owner = &target.gameObject();
        s->hasOwner = true;
        s->to = to;
        LinkOwner(h.index, &target.gameObject());
    }
    return h;
}

TweenHandle TweenEngine::LocalMove(Transform& target, Vector3 to, float duration) {
    TweenHandle h = Move(target, to, duration);
    if (TweenSlot* s = Resolve(h)) s->kind = TweenKind::LocalMove;
    return h;
}

TweenHandle TweenEngine::Value(GameObject* owner, float from, float to, float duration,
                               std::function<void(float)> onUpdate) {
    TweenHandle h = Acquire(TweenKind::Value, duration);
    if (TweenSlot* s = Resolve(h)) {
        s->owner = owner;
        s->hasOwner = owner != nullptr;
        if (owner != nullptr) LinkOwner(h.index, owner);
        s->valueFrom = from;
        s->valueTo = to;
        s->onUpdate = std::move(onUpdate);
    }
    return h;
}

TweenHandle TweenEngine::Shake(Transform& target, float duration, Vector3 strength, float amplitude,
                               float period) {
    TweenHandle h = Move(target, strength, duration);
    if (TweenSlot* s = Resolve(h)) {
        s->kind = TweenKind::Shake;
        s->amplitude = amplitude;
        s->period = period;
    }
    return h;
}

// ---------------------------------------------------------------- the phase

void TweenEngine::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Tweens || world == nullptr) return;
    const Clock& clock = world->Time();
    ++traversing;
    // Tweens made during the pass wait for the next frame (so do those made
    // earlier in this frame: the creation frame does not count).
    const std::size_t count = order.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry e = order[i];
        const TweenSlot& s = slots[e.index];
        if (!s.active || s.generation != e.generation || s.createdFrame == clock.frameCount) continue;
        Step(e.index, s.unscaled ? clock.unscaledDeltaTime : clock.deltaTime);
    }
    --traversing;
    Compact();
}

void TweenEngine::Step(std::uint32_t index, float deltaTime) {
    TweenSlot& s = slots[index];
    const std::uint32_t generation = s.generation;
    if (s.hasOwner && !s.owner) {
        Release(index);  // its object is gone: end silently
        return;
    }
    Transform* target = nullptr;
    if (s.kind != TweenKind::Value) {
        target = s.target.Get();
        if (target == nullptr) {
            Release(index);
            return;
        }
    }
    s.elapsed += deltaTime;
    if (!s.started) {
        if (s.elapsed + END_TOLERANCE < s.delay) return;
        Begin(s, target);
    }
    const double run = s.elapsed - s.delay;
    const bool done = s.duration <= 0 || run + END_TOLERANCE >= s.duration;
    const float progress = done ? 1.0f : math::Clamp01(static_cast<float>(run / s.duration));
    Apply(index, target, progress, done);
    if (done && s.active && s.generation == generation) Finish(index, true);
}

void TweenEngine::Begin(TweenSlot& s, Transform* target) {
    s.started = true;
    if (s.kind == TweenKind::Move) s.from = target->Position();
    if (s.kind == TweenKind::LocalMove || s.kind == TweenKind::Shake) s.from = target->LocalPosition();
}

void TweenEngine::Apply(std::uint32_t index, Transform* target, float progress, bool done) {
    TweenSlot& s = slots[index];
    const float eased = done ? 1.0f : Easing::Evaluate(s.ease, progress);
    switch (s.kind) {
        case TweenKind::Move:
            target->SetPosition(done ? s.to : Vector3::Lerp(s.from, s.to, eased));
            CallUpdate(index, eased);
            break;
        case TweenKind::LocalMove:
            target->SetLocalPosition(done ? s.to : Vector3::Lerp(s.from, s.to, eased));
            CallUpdate(index, eased);
            break;
        case TweenKind::Value:
            CallUpdate(index, done ? s.valueTo : s.valueFrom + (s.valueTo - s.valueFrom) * eased);
            break;
        case TweenKind::Shake:
            target->SetLocalPosition(
                done ? s.from
                     : s.from + ShakeOffset(s.to, s.amplitude, s.period, s.elapsed - s.delay, eased));
            CallUpdate(index, eased);
            break;
    }
}

void TweenEngine::CallUpdate(std::uint32_t index, float value) {
    TweenSlot& s = slots[index];  // deque elements stay put while callbacks add slots
    if (!s.onUpdate) return;
    s.inCallback = true;
    s.onUpdate(value);
    s.inCallback = false;
    if (s.freeWhenDone) {
        // Cancelled from inside its own callback: the slot is reusable only now.
        s.freeWhenDone = false;
        s.onUpdate = nullptr;
        s.onComplete = nullptr;
        freeSlots.push_back(index);
    }
}

// ---------------------------------------------------------------- ending tweens

void TweenEngine::Finish(std::uint32_t index, bool callComplete) {
    std::function<void()> done;
    if (callComplete) done = std::move(slots[index].onComplete);
    Release(index);
    if (done) done();
}

void TweenEngine::Release(std::uint32_t index) {
    TweenSlot& s = slots[index];
    if (!s.active) return;
    s.active = false;
    if (++s.generation == 0) s.generation = 1;
    --running;
    UnlinkOwner(index);
    s.target.Reset();
    s.owner.Reset();
    if (s.inCallback) {
        s.freeWhenDone = true;
        return;
    }
    s.onUpdate = nullptr;
    s.onComplete = nullptr;
    freeSlots.push_back(index);
}

bool TweenEngine::EndOne(const TweenHandle& handle, bool callComplete) {
    TweenSlot* s = Resolve(handle);
    if (s == nullptr) return false;
    if (s->kind == TweenKind::Shake && s->started) {
        if (Transform* t = s->target.Get()) t->SetLocalPosition(s->from);
    }
    Finish(handle.index, callComplete);
    return true;
}

// ---------------------------------------------------------------- per-owner lists

void TweenEngine::LinkOwner(std::uint32_t index, const GameObject* owner) {
    TweenSlot& s = slots[index];
    if (s.ownerIndex != 0) UnlinkOwner(index);  // LocalMove and Shake are made through Move
    const std::uint32_t key = owner->Id().index;
    if (key == 0) return;
    if (key >= ownerHeads.size()) {
        // Room for every object the registry has room for: a pooled object
        // made long ago that tweens for the first time in a battle frame
        // then finds its head already there.
        ownerHeads.resize(std::max<std::size_t>(key + 1 + key / 2, ObjectRegistry::IndexRoom()), NO_SLOT);
        ownerBits.resize(ownerHeads.size() / 64 + 1, 0);
    }
    ownerBits[key / 64] |= std::uint64_t{1} << (key % 64);
    s.ownerIndex = key;
    s.ownerPrev = NO_SLOT;
    s.ownerNext = ownerHeads[key];
    if (s.ownerNext != NO_SLOT) slots[s.ownerNext].ownerPrev = index;
    ownerHeads[key] = index;
}

void TweenEngine::UnlinkOwner(std::uint32_t index) {
    TweenSlot& s = slots[index];
    if (s.ownerIndex == 0) return;
    if (s.ownerPrev != NO_SLOT) slots[s.ownerPrev].ownerNext = s.ownerNext;
    else ownerHeads[s.ownerIndex] = s.ownerNext;
    if (s.ownerNext != NO_SLOT) slots[s.ownerNext].ownerPrev = s.ownerPrev;
    if (ownerHeads[s.ownerIndex] == NO_SLOT) ownerBits[s.ownerIndex / 64] &= ~(std::uint64_t{1} << (s.ownerIndex % 64));
    s.ownerIndex = 0;
    s.ownerPrev = s.ownerNext = NO_SLOT;
}

void TweenEngine::CollectOwned(const GameObject* object, std::vector<Entry>& ending) const {
    const std::uint32_t key = object->Id().index;
    if (!MayOwn(key)) return;
    // A registry index outlives its object: a tween whose owner died waits
    // here for its next step, so the owner is compared, not just the index.
    for (std::uint32_t i = ownerHeads[key]; i != NO_SLOT; i = slots[i].ownerNext) {
        const TweenSlot& s = slots[i];
        if (s.active && s.owner.Get() == object) ending.push_back({i, s.generation});
    }
}

void TweenEngine::CollectHierarchy(const Transform& root, std::vector<Entry>& ending) const {
    const GameObject& object = root.gameObject();
    CollectOwned(&object, ending);
    if (!object.HasChildren()) return;
    for (int i = 0; i < root.ChildCount(); ++i) CollectHierarchy(*root.GetChild(i), ending);
}

int TweenEngine::EndAll(std::vector<Entry>& ending, bool callComplete) {
    if (ending.empty()) return 0;
    // In creation order, as a pass over the running tweens would end them.
    std::sort(ending.begin(), ending.end(),
              [this](const Entry& x, const Entry& y) { return slots[x.index].serial < slots[y.index].serial; });
    int ended = 0;
    ++traversing;  // keeps the order list still while completion callbacks make tweens
    // Only the tweens there are now: ones made by completion callbacks stay.
    for (const Entry& e : ending) {
        if (EndOne(TweenHandle(this, e.index, e.generation), callComplete)) ++ended;
    }
    --traversing;
    // The stale entries wait for the phase's compaction (or for the next
    // tween made when the order list is full): a pool returning an instance
    // must not pay for every tween the engine runs.
    return ended;
}

int TweenEngine::Cancel(const GameObject* object, bool callComplete) {
    if (object == nullptr || running == 0) return 0;
    if (endingDepth == endingLists.size()) endingLists.emplace_back();
    std::vector<Entry>& ending = endingLists[endingDepth++];
    ending.clear();
    ending.reserve(slots.size());  // a new list, or one the engine grew past while it was walked
    CollectOwned(object, ending);
    const int ended = EndAll(ending, callComplete);
    --endingDepth;
    return ended;
}

int TweenEngine::CancelHierarchy(const GameObject* root, bool callComplete) {
    if (root == nullptr || running == 0) return 0;
    if (endingDepth == endingLists.size()) endingLists.emplace_back();
    std::vector<Entry>& ending = endingLists[endingDepth++];
    ending.clear();
    ending.reserve(slots.size());  // a new list, or one the engine grew past while it was walked
    CollectHierarchy(root->transform(), ending);
    const int ended = EndAll(ending, callComplete);
    --endingDepth;
    return ended;
}

bool TweenEngine::IsTweening(const GameObject* object) const {
    if (object == nullptr) return false;
    const std::uint32_t key = object->Id().index;
    if (!MayOwn(key)) return false;
    for (std::uint32_t i = ownerHeads[key]; i != NO_SLOT; i = slots[i].ownerNext) {
        const TweenSlot& s = slots[i];
        if (s.active && s.owner.Get() == object) return true;
    }
    return false;
}

void TweenEngine::Compact() {
    if (traversing > 0) return;
    std::size_t out = 0;
    for (const Entry& e : order) {
        const TweenSlot& s = slots[e.index];
        if (s.active && s.generation == e.generation) order[out++] = e;
    }
    order.resize(out);
}

// ---------------------------------------------------------------- handles

TweenSlot* TweenEngine::Resolve(const TweenHandle& handle) {
    if (handle.engine != this || handle.index >= slots.size()) return nullptr;
    TweenSlot& s = slots[handle.index];
    return s.active && s.generation == handle.generation ? &s : nullptr;
}

const TweenSlot* TweenEngine::Resolve(const TweenHandle& handle) const {
    return const_cast<TweenEngine*>(this)->Resolve(handle);
}

}  // namespace qv
