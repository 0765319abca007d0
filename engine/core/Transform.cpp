#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace qv {
namespace {
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * math::DEG2RAD;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
float SafeDivide(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; }
}  // namespace

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[index];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children) {
            if (child->gameObject().Name() == part && !child->gameObject().IsDestroyed()) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::SetSiblingIndex(int index) {
    if (parent == nullptr) return;
    auto& list = parent->children;
    list.erase(std::find(list.begin(), list.end(), this));
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

int Transform::GetSiblingIndex() const {
    if (parent == nullptr) return 0;
    auto& list = parent->children;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent != nullptr && newParent->IsChildOf(*this)) return;  // would make a cycle
    // World values are only needed to keep them; pools reparent on every take.
    Vector3 worldPosition, worldScale;
    float worldRotation = 0;
    if (worldPositionStays) {
        worldPosition = Position();
        worldRotation = RotationZ();
        worldScale = LossyScale();
    }
    if (parent != nullptr) {
        auto& list = parent->children;
        list.erase(std::find(list.begin(), list.end(), this));
    }
    parent = newParent;
    if (parent != nullptr) parent->children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotationZ(worldRotation);
        Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3::One();
        localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                      SafeDivide(worldScale.z, parentScale.z)};
    }
    GameObject& go = gameObject();
    go.world().RefreshHierarchy(&go, parent == nullptr || parent->gameObject().ActiveInHierarchy());
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    p = Rotate(p, localRotationZ) + localPosition;
    return parent != nullptr ? parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent != nullptr ? parent->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition, -localRotationZ);
    return {SafeDivide(p.x, localScale.x), SafeDivide(p.y, localScale.y), SafeDivide(p.z, localScale.z)};
}

Vector3 Transform::Position() const { return parent != nullptr ? parent->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vector3 world) {
    localPosition = parent != nullptr ? parent->InverseTransformPoint(world) : world;
}

float Transform::RotationZ() const {
    return parent != nullptr ? parent->RotationZ() + localRotationZ : localRotationZ;
}

void Transform::SetRotationZ(float worldDegrees) {
    localRotationZ = parent != nullptr ? worldDegrees - parent->RotationZ() : worldDegrees;
}

Vector3 Transform::LossyScale() const {
    if (parent == nullptr) return localScale;
    Vector3 p = parent->LossyScale();
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

Vector3 Transform::Up() const { return Rotate({0, 1, 0}, RotationZ()); }
Vector3 Transform::Right() const { return Rotate({1, 0, 0}, RotationZ()); }

}  // namespace qv
