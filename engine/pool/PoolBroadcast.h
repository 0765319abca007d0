#pragma once
// Delivers a pool callback (OnSpawned, OnDespawned) to every component of
// the active objects of a hierarchy, without allocating: pools run it for
// every bullet taken and returned. Only components whose type overrides the
// callback are visited (each object keeps a mask of them), so a return does
// not reach into every component's memory to call an empty function.
namespace qv {

class Transform;

enum class PoolEvent { Spawned, Despawned };

void BroadcastPoolCallback(Transform& root, PoolEvent event);

}  // namespace qv
