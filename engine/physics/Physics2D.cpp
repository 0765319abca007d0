/*
 * Forwards static queries and layer settings to the physics of the current world. Reading goes
 * through CurrentPhysics, and a null there gives the empty answer: no hit, a count of 0, or false.
 * Setting a layer pair needs a world.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace qv {
namespace {
// Queries on a world without physics find nothing; they need not create it.
PhysicsWorld2D* CurrentPhysics() {
    World* w = World::Current();
    return w != nullptr ? w->FindSystem<PhysicsWorld2D>() : nullptr;
}
}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask) {
    PhysicsWorld2D* physics = CurrentPhysics();
    return physics != nullptr ? physics->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

int Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask,
                          std::vector<RaycastHit2D>& hits) {
    // Cleared here as well, so hits from an earlier call do not remain when there is no physics.
    hits.clear();
    PhysicsWorld2D* physics = CurrentPhysics();
    return physics != nullptr ? physics->RaycastAll(origin, direction, distance, layerMask, hits) : 0;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    World* w = World::Current();
    if (w == nullptr) {
        Log::Error("[Physics2D] IgnoreLayerCollision without a world");
        return;
    }
    // The matrix stores which layers do meet, hence the negation. The step reads the masks afresh,
    // so a change counts from the next one.
    w->System<PhysicsWorld2D>().Layers().SetCollides(layerA, layerB, !ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld2D* physics = CurrentPhysics();
    return physics != nullptr && !physics->Layers().Collides(layerA, layerB);
}

}  // namespace qv
