/*
 * Keeps a transform tree whose world placements are cached and worked out again when needed. A
 * general change marks the transform and its subtree stale, and Recompute later rebuilds a
 * placement from the parent's; a pure move of a current transform is instead pushed straight down
 * to its current descendants. Both routes rest on one invariant: everything below a stale
 * transform is stale too. Watchers hang on a transform in a linked list threaded through the
 * watchers themselves, and are told on either route.
 */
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
// A scale of zero cannot be undone, so the result is 0 rather than infinity or NaN.
float SafeDivide(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; }
}  // namespace

// ---------------------------------------------------------------- watchers

void TransformWatcher::Watch(Transform& transform) {
    // A watcher has a single link field and so can be on one list at a time: it leaves the old
    // list before joining the head of the new one.
    if (watched == &transform) return;
    Unwatch();
    watched = &transform;
    nextWatcher = transform.watchers;
    transform.watchers = this;
}

void TransformWatcher::Unwatch() {
    if (watched == nullptr) return;
    // Walks the links rather than the nodes, so removing the head needs no special case.
    for (TransformWatcher** link = &watched->watchers; *link != nullptr; link = &(*link)->nextWatcher) {
        if (*link == this) {
            *link = nextWatcher;
            break;
        }
    }
    watched = nullptr;
    nextWatcher = nullptr;
}

void TransformWatcher::TakePlaceOf(TransformWatcher& other) {
    // Both fields are overwritten without leaving a list, so this watcher must not be watching
    // anything when called. It takes over the other's exact place, and the other ends up watching
    // nothing.
    watched = other.watched;
    nextWatcher = other.nextWatcher;
    if (watched != nullptr) {
        for (TransformWatcher** link = &watched->watchers; *link != nullptr; link = &(*link)->nextWatcher) {
            if (*link == &other) {
                *link = this;
                break;
            }
        }
    }
    other.watched = nullptr;
    other.nextWatcher = nullptr;
}

Transform::~Transform() {
    // Watchers normally leave first (colliders leave when destroyed); any
    // still here must not reach back into freed memory later.
    for (TransformWatcher* w = watchers; w != nullptr;) {
        // Read first, because the link is cleared two lines below.
        TransformWatcher* next = w->nextWatcher;
        w->watched = nullptr;
        w->nextWatcher = nullptr;
        w = next;
    }
}

// ---------------------------------------------------------------- hierarchy

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[index];
}

Transform* Transform::Find(std::string_view path) const {
    // Follows one name per level among direct children, as in "body/arm". An empty path returns
    // this transform. Only the first live match is followed, with no return to a later sibling of
    // the same name if the rest of the path fails.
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
    // The walk starts at this transform, so it counts as its own child; SetParent relies on that
    // to refuse a transform as its own parent.
    for (const Transform* t = this; t != nullptr; t = t->parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::SetSiblingIndex(int index) {
    if (parent == nullptr) return;
    auto& list = parent->children;
    // Removed before the index is clamped, so the index means the place among the other siblings:
    // in A, B, C, moving A to 2 or to 9 gives B, C, A.
    list.erase(list.begin() + siblingIndex);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->siblingIndex = static_cast<int>(i);
    parent->NoteHierarchyChange();
}

void Transform::Attach(Transform* newParent) {
    // Does not leave an earlier parent, so Detach must have run before.
    parent = newParent;
    if (parent == nullptr) return;
    siblingIndex = static_cast<int>(parent->children.size());
    parent->children.push_back(this);
    parent->hasChildren = true;
    parent->NoteHierarchyChange();
}

void Transform::Detach() {
    if (parent == nullptr) return;
    parent->NoteHierarchyChange();
    // Each transform knows its place, so leaving costs nothing to find. A pool
    // takes back the child it parked last, which is the cheap end of the list.
    auto& list = parent->children;
    const std::size_t at = static_cast<std::size_t>(siblingIndex);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    // Only later siblings move up: when index 1 of four leaves, the old 2 and 3 become 1 and 2.
    for (std::size_t i = at; i < list.size(); ++i) list[i]->siblingIndex = static_cast<int>(i);
    parent->hasChildren = !list.empty();
    parent = nullptr;
    siblingIndex = 0;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent != nullptr && newParent->IsChildOf(*this)) return;  // would make a cycle
    // World values are only needed to keep them; pools reparent on every take.
    Vector3 worldPosition, worldScale;
    float worldRotation = 0;
    if (worldPositionStays) {
        // These must be read before Detach, while the old parent still defines them.
        worldPosition = Position();
        worldRotation = RotationZ();
        worldScale = LossyScale();
    }
    Detach();
    Attach(newParent);
    // The cached placement was worked out under the old parent and is wrong now even if no local
    // value changes.
    Invalidate();
    if (worldPositionStays) {
        // Each setter converts from world to local using the new parent, so this has to follow
        // Attach.
        SetPosition(worldPosition);
        SetRotationZ(worldRotation);
        Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3::One();
        // World scale 3 under a parent scale of 2 gives a local 1.5; a parent scale of 0 gives 0.
        SetLocalScale({SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)});
    }
    GameObject& go = gameObject();
    // Being active depends on the ancestors, so the subtree is refreshed under the new parent. A
    // root counts as having an active one.
    go.world().RefreshHierarchy(&go, parent == nullptr || parent->gameObject().ActiveInHierarchy());
}

// ---------------------------------------------------------------- world placement

void Transform::MarkStale() {
    // A stale transform's descendants are stale too (a placement is only
    // worked out after its parent's), so the walk stops there.
    worldStale = true;
    // The flag is already set, so a watcher that reads this placement at once does not get the old
    // one.
    TellWatchers();
    if (!hasChildren) return;
    for (Transform* child : children) child->Invalidate();
}

void Transform::MoveInPlace() {
    // Current, so the parent is too (a stale transform's descendants are stale).
    FollowParentPosition();
}

void Transform::FollowParentPosition() {
    // A stale child is worked out from the new position when read, and so is
    // everything below it.
    if (worldStale) return;
    // A parent's move changes only the position below it; matrix, rotation and scale stay valid.
    // The parent's placement can be read directly because it was updated just before.
    world.position = parent == nullptr ? localPosition : PositionUnder(parent->world);
    if (watchers != nullptr) TellWatchers();
    if (!hasChildren) return;
    for (Transform* child : children) child->FollowParentPosition();
}

void Transform::TellWatchers() {
    // The next link is read after the callback, so a watcher must not leave the list or be
    // destroyed inside OnTransformChanged.
    for (TransformWatcher* w = watchers; w != nullptr; w = w->nextWatcher) w->OnTransformChanged();
}

void Transform::Recompute() const {
    WorldPlacement& w = world;
    float cosine = 1, sine = 0;
    if (localRotationZ != 0) {
        const float r = localRotationZ * math::DEG2RAD;
        cosine = std::cos(r);
        sine = std::sin(r);
    }
    // This transform's own matrix: turn after scale.
    const float la = cosine * localScale.x, lb = -sine * localScale.y;
    // The four values are the rows (a, b) and (c, d) applied to x and y. A turn of 90 degrees with
    // scale (2, 1) gives (0, -1) and (2, 0), so the point (1, 0) lands on (0, 2).
    const float lc = sine * localScale.x, ld = cosine * localScale.y;
    if (parent == nullptr) {
        w.a = la, w.b = lb, w.c = lc, w.d = ld;
        w.position = localPosition;
        w.rotationZ = localRotationZ;
        w.scale = localScale;
        w.cosine = cosine, w.sine = sine;
    } else {
        // Asking through Placement brings a stale parent up to date first, all the way up, which
        // keeps the invariant once this transform becomes current.
        const WorldPlacement& p = parent->Placement();
        // Parent matrix times own matrix. The product can hold the skew that an uneven parent
        // scale gives a turned child, which the summed rotation and multiplied scale below cannot
        // express.
        w.a = p.a * la + p.b * lc;
        w.b = p.a * lb + p.b * ld;
        w.c = p.c * la + p.d * lc;
        w.d = p.c * lb + p.d * ld;
        w.position = PositionUnder(p);
        w.rotationZ = p.rotationZ + localRotationZ;
        w.scale = {p.scale.x * localScale.x, p.scale.y * localScale.y, p.scale.z * localScale.z};
        // Cosine and sine belong to the summed rotation, not to the matrix. The cases without a
        // new angle skip the trigonometry, and a sum of 0, such as 30 and -30, gets exact values.
        if (w.rotationZ == 0) {
            w.cosine = 1, w.sine = 0;
        } else if (localRotationZ == 0) {
            w.cosine = p.cosine, w.sine = p.sine;
        } else {
            const float r = w.rotationZ * math::DEG2RAD;
            w.cosine = std::cos(r), w.sine = std::sin(r);
        }
    }
    worldStale = false;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const WorldPlacement& w = Placement();
    // Rotation is about z, so z is only scaled and shifted.
    return {w.a * local.x + w.b * local.y + w.position.x, w.c * local.x + w.d * local.y + w.position.y,
            w.scale.z * local.z + w.position.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    // Level by level, so that a zero scale on one level maps to 0 there
    // rather than making the whole inverse undefined.
    Vector3 p = parent != nullptr ? parent->InverseTransformPoint(worldPoint) : worldPoint;
    // Undoes the steps in reverse order: shift, turn, scale. With position (10, 0), rotation 90
    // and scale 2, the point (10, 2) becomes (0, 2), then (2, 0), then (1, 0).
    p = Rotate(p - localPosition, -localRotationZ);
    return {SafeDivide(p.x, localScale.x), SafeDivide(p.y, localScale.y), SafeDivide(p.z, localScale.z)};
}

void Transform::SetPosition(Vector3 worldPoint) {
    // Only local values are stored, so the world point is converted first. Under a parent with a
    // zero scale that axis becomes 0 and the requested point may not be reached.
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(worldPoint) : worldPoint);
}

void Transform::SetRotationZ(float worldDegrees) {
    // A plain difference, not wrapped to a full turn: 350 under a parent at -20 gives 370.
    SetLocalRotationZ(parent != nullptr ? worldDegrees - parent->RotationZ() : worldDegrees);
}

Vector3 Transform::Up() const {
    const WorldPlacement& w = Placement();
    // The local y axis turned by the summed rotation. It has unit length and ignores scale, so a
    // negative scale does not flip it; at 90 degrees it is (-1, 0, 0).
    return {-w.sine, w.cosine, 0};
}

Vector3 Transform::Right() const {
    const WorldPlacement& w = Placement();
    return {w.cosine, w.sine, 0};
}

}  // namespace qv
