#pragma once
// Delivers a pool callback (OnSpawned, OnDespawned) to every component of
// the active objects of a hierarchy, without allocating: pools run it for
// every bullet taken and returned.
namespace qv {

class Component;
class Transform;

using PoolCallback = void (Component::*)();

void BroadcastPoolCallback(Transform& root, PoolCallback callback);

}  // namespace qv
