#pragma once
// One tween's state, stored in an engine's preallocated slots.
#include <cstdint>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

namespace qv {

enum class TweenKind : std::uint8_t { Move, LocalMove, Value, Shake };

inline constexpr std::uint32_t NO_SLOT = 0xFFFFFFFFu;

struct TweenSlot {
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::Linear;
    bool active = false;
    bool started = false;  // past its delay; `from` is captured
    bool unscaled = false;
    bool hasOwner = false;      // ends silently once `owner` reads null
    bool inCallback = false;    // its update callback is running: keep the slot until it returns
    bool freeWhenDone = false;  // released during its own callback
    std::uint32_t generation = 1;
    int createdFrame = 0;
    Ref<Transform> target;  // moves and shakes
    Ref<GameObject> owner;
    Vector3 from, to;  // a shake keeps its rest position in `from` and its strength in `to`
    float valueFrom = 0, valueTo = 0;
    float duration = 0, delay = 0;
    float amplitude = 0, period = 0;
    double elapsed = 0;
    // The owner's tweens are linked through their slots (by the owner's
    // registry index), so ending one object's tweens visits only those.
    std::uint32_t ownerIndex = 0;  // 0: linked to no owner
    std::uint32_t ownerPrev = NO_SLOT, ownerNext = NO_SLOT;
    std::uint64_t serial = 0;  // creation order, kept when a cancel ends several
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
};

}  // namespace qv
