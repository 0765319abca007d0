/*
 * Moves registered objects by velocity times frame time. A mover's velocity is copied into the
 * system's dense entry when it joins and again at each change, so the loop never reads the mover
 * itself. Each mover's slot must equal the index of its entry, which Register and Unregister keep
 * true.
 */
#include "engine/physics/Mover2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace qv {
namespace {
constexpr std::size_t PREFETCH_AHEAD = 8;
}  // namespace

void Mover2D::SetVelocity(Vector2 value) {
    velocity = value;
    if (system != nullptr) system->entries[static_cast<std::size_t>(slot)].velocity = value;
}

void Mover2D::OnEnable() {
    world().System<MoverSystem2D>().Register(this);
}

void Mover2D::EngineOnDisable() {
    if (system != nullptr) system->Unregister(this);
}

void Mover2D::EngineOnDestroy() {
    if (system != nullptr) system->Unregister(this);
}

MoverSystem2D::MoverSystem2D(World& w) : world(w) {
    world.AddPhaseSystem(FramePhase::Motion, this);
}

// Movers still registered forget the system here, so a later disable or SetVelocity does not reach
// into a destroyed one.
MoverSystem2D::~MoverSystem2D() {
    for (const Entry& e : entries) {
        e.mover->system = nullptr;
        e.mover->slot = -1;
    }
}

void MoverSystem2D::Register(Mover2D* mover) {
    if (mover->system != nullptr) return;
    mover->system = this;
    mover->slot = static_cast<std::int32_t>(entries.size());
    entries.push_back({&mover->gameObject().transform(), mover->velocity, mover});
}

void MoverSystem2D::Unregister(Mover2D* mover) {
    if (mover->system != this) return;
    const auto slot = static_cast<std::size_t>(mover->slot);
    // The last entry fills the gap: with four entries, removing slot 1 moves entry 3 there, and
    // its mover learns the new slot.
    if (slot + 1 != entries.size()) {
        entries[slot] = entries.back();
        entries[slot].mover->slot = static_cast<std::int32_t>(slot);
    }
    entries.pop_back();
    mover->system = nullptr;
    mover->slot = -1;
}

void MoverSystem2D::RunPhase(FramePhase phase) {
    if (phase == FramePhase::Motion) Move(world.Time().deltaTime);
}

void MoverSystem2D::Move(float seconds) {
    // Index loop: no game code runs here, but a transform's watchers do.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The transforms lie wherever their objects do; asking for one a few
        // entries ahead lets its line arrive while this one is worked on.
        if (i + PREFETCH_AHEAD < entries.size()) __builtin_prefetch(entries[i + PREFETCH_AHEAD].transform, 1);
        // At i = 10 this is entry 14, whose transform was already asked for at i = 6.
        if (i + PREFETCH_AHEAD / 2 < entries.size()) entries[i + PREFETCH_AHEAD / 2].transform->PrefetchForChange();
        const Entry& e = entries[i];
        if (e.velocity.x == 0 && e.velocity.y == 0) continue;
        const Vector3 step{e.velocity.x * seconds, e.velocity.y * seconds, 0};
        // Without a parent the local position is the world position. Under a parent the two
        // differ, and the step is in world units, so it is added to the world position.
        if (e.transform->Parent() == nullptr) {
            e.transform->SetLocalPosition(e.transform->LocalPosition() + step);
        } else {
            e.transform->SetPosition(e.transform->Position() + step);
        }
    }
}

}  // namespace qv
