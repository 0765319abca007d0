#pragma once
// Position, z rotation (degrees) and scale relative to a parent. World values are
// derived on demand by walking up the parents; hierarchies in a 2D game are shallow.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qv {

class Transform : public Component {
public:
    Transform* Parent() const { return parent; }
    // worldPositionStays keeps the world position, rotation and scale; otherwise
    // the local values are kept as they are under the new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    // Finds a descendant by a "/"-separated path of names ("Panel/Button").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    void SetSiblingIndex(int index);
    int GetSiblingIndex() const;

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 value) { localPosition = value; }
    float LocalRotationZ() const { return localRotationZ; }
    void SetLocalRotationZ(float degrees) { localRotationZ = degrees; }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 value) { localScale = value; }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    float RotationZ() const;
    void SetRotationZ(float worldDegrees);
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // The direction this transform's local +y points to, in world space.
    Vector3 Up() const;
    Vector3 Right() const;
    void Translate(Vector3 delta) { SetPosition(Position() + delta); }

private:
    friend class GameObject;
    friend class World;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    Vector3 localPosition;
    float localRotationZ = 0;
    Vector3 localScale = Vector3::One();
};

}  // namespace qv
