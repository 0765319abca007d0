/*
 * Every call first resolves the handle to its slot in the engine, so a default-made or stale
 * handle changes nothing and answers false. The setters write straight into the live slot and
 * return a copy of the handle for chaining, while ending a tween is left to the engine.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenEngine.h"

namespace qv {

bool TweenHandle::IsRunning() const {
    return engine != nullptr && engine->Resolve(*this) != nullptr;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    // Zero, negative and NaN delays all store 0, because NaN > 0 is false.
    if (TweenSlot* s = engine != nullptr ? engine->Resolve(*this) : nullptr)
        s->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (TweenSlot* s = engine != nullptr ? engine->Resolve(*this) : nullptr) s->ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetUnscaledTime(bool unscaled) const {
    if (TweenSlot* s = engine != nullptr ? engine->Resolve(*this) : nullptr) s->unscaled = unscaled;
    return *this;
}

// A later call replaces the earlier callback; there is one per tween, not a list.
TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (TweenSlot* s = engine != nullptr ? engine->Resolve(*this) : nullptr)
        s->onComplete = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void(float)> callback) const {
    // Not while that callback runs: it would be replaced from inside itself.
    TweenSlot* s = engine != nullptr ? engine->Resolve(*this) : nullptr;
    // A call made from inside the running callback is dropped without a log line, and the old
    // callback stays.
    if (s != nullptr && !s->inCallback) s->onUpdate = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::SetOwner(GameObject* owner) const {
    TweenSlot* s = engine != nullptr ? engine->Resolve(*this) : nullptr;
    if (s != nullptr && s->kind == TweenKind::Value) {
        s->owner = owner;
        s->hasOwner = owner != nullptr;
    }
    return *this;
}

bool TweenHandle::Cancel(bool callComplete) const {
    return engine != nullptr && engine->EndOne(*this, callComplete);
}

}  // namespace qv
