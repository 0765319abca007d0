#pragma once
// An object template: a builder that creates one object hierarchy (a ship, a
// bullet, a screen) and returns its root. Templates are registered with
// Resources under a resource path and instantiated by Resources::Instantiate
// or by object pools.
#include <functional>
#include <string>
#include <string_view>

namespace qv {

class GameObject;
class Transform;
class World;

class ObjectTemplate {
public:
    // Creates the hierarchy in `world` under `parent` (which may be null) and
    // returns its root, or null when it could not.
    using Builder = std::function<GameObject*(World&, Transform* parent)>;

    ObjectTemplate(std::string path, Builder builder) : path(std::move(path)), builder(std::move(builder)) {}

    // The resource path it was registered under ("Enemy/EnemyShip/Enemy3").
    const std::string& Path() const { return path; }
    // The last part of the path ("Enemy3").
    std::string_view Name() const;
    // Runs the builder as it is, without a build scope: use Resources::Instantiate.
    GameObject* Build(World& world, Transform* parent) const;

private:
    std::string path;
    Builder builder;
};

}  // namespace qv
