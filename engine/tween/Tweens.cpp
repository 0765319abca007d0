/*
 * Reaches the two tween engines of the current world through static calls. Asking for an engine
 * without a world logs an error and yields a detached one, so the caller gets a valid reference
 * either way. Cancels and queries use FindSystem instead and pass over an engine the world does
 * not have.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace qv {

TweenEngine& Tweens::Primary() {
    if (World* w = World::Current()) return w->System<PrimaryTweenEngine>();
    Log::Error("[Tweens] No current world");
    // Built on the first call without a world and kept from then on, so the returned reference
    // stays valid.
    static PrimaryTweenEngine detached;
    return detached;
}

TweenEngine& Tweens::Secondary() {
    if (World* w = World::Current()) return w->System<SecondaryTweenEngine>();
    Log::Error("[Tweens] No current world");
    static SecondaryTweenEngine detached;
    return detached;
}

int Tweens::Cancel(const GameObject* object, bool callComplete) {
    World* w = World::Current();
    if (w == nullptr || object == nullptr) return 0;
    // Adds up both engines: 2 ended in the primary and 1 in the secondary return 3.
    int ended = 0;
    if (auto* primary = w->FindSystem<PrimaryTweenEngine>()) ended += primary->Cancel(object, callComplete);
    if (auto* secondary = w->FindSystem<SecondaryTweenEngine>())
        ended += secondary->Cancel(object, callComplete);
    return ended;
}

int Tweens::CancelHierarchy(const GameObject* root, bool callComplete) {
    World* w = World::Current();
    if (w == nullptr || root == nullptr) return 0;
    int ended = 0;
    // The primary has finished, with the completion callbacks it runs, before the secondary is
    // searched.
    if (auto* primary = w->FindSystem<PrimaryTweenEngine>()) ended += primary->CancelHierarchy(root, callComplete);
    if (auto* secondary = w->FindSystem<SecondaryTweenEngine>()) {
        ended += secondary->CancelHierarchy(root, callComplete);
    }
    return ended;
}

bool Tweens::IsTweening(const GameObject* object) {
    World* w = World::Current();
    if (w == nullptr) return false;
    auto* primary = w->FindSystem<PrimaryTweenEngine>();
    auto* secondary = w->FindSystem<SecondaryTweenEngine>();
    return (primary != nullptr && primary->IsTweening(object)) ||
           (secondary != nullptr && secondary->IsTweening(object));
}

}  // namespace qv
