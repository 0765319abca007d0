/*
 * Answers from the remembered ship while it passes every check, otherwise by a tag search of the
 * world.
 */
#include "game/battle/enemy/TaggedPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace quelvar {

qv::Transform* TaggedPlayer::Find(qv::World& world) {
    qv::Transform* found = last.Get();
    const qv::GameObject* object = found != nullptr ? &found->gameObject() : nullptr;
    if (object == nullptr || object->IsDestroyed() || !object->ActiveInHierarchy() || !object->CompareTag(TAG)) {
        qv::GameObject* player = world.FindWithTag(TAG);
        found = player != nullptr ? &player->transform() : nullptr;
        // A failed search stores null, so the next call searches again.
        last = found;
    }
    return found;
}

}  // namespace quelvar
