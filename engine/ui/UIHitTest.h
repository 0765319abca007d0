#pragma once
// Finds the collider on top under a point of a UI tree (see UIBoxCollider
// for the order). Colliders on inactive objects, disabled colliders and
// points clipped away by a panel do not count.
#include <vector>

#include "engine/core/Math.h"

namespace qv {

class GameObject;
class UIRoot;

namespace uihit {

GameObject* Raycast(const UIRoot& root, Vector2 screenPixels);
// Every collider under the point, the top one first.
std::vector<GameObject*> RaycastAll(const UIRoot& root, Vector2 screenPixels);

}  // namespace uihit
}  // namespace qv
