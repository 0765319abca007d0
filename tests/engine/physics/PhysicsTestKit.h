#pragma once
// Small builders shared by the physics tests: colliders placed in a world and
// a component that writes down every trigger contact it hears of.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace qv::test {

// Records the names of the objects whose colliders this object touched.
class TriggerLog : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override { heard.push_back(other.gameObject().Name()); }
    std::vector<std::string> heard;
};

inline GameObject* MakeCircle(World& world, const std::string& name, Vector2 at, float radius,
                              int layer = 0) {
    GameObject* go = world.CreateObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition(at);
    go->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return go;
}

inline GameObject* MakeBox(World& world, const std::string& name, Vector2 at, Vector2 size,
                           float rotation = 0, int layer = 0) {
    GameObject* go = world.CreateObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition(at);
    go->transform().SetRotationZ(rotation);
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go;
}

// One frame holding exactly one fixed step.
inline void StepOnce(World& world) {
    world.Step(world.Time().fixedDeltaTime);
}

}  // namespace qv::test
