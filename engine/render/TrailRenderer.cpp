#include "engine/render/TrailRenderer.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace qv {

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= count) return {};
    return At(index).position;
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    Clear();
}

void TrailRenderer::Record(Vector2 head, double now) {
    while (count > 0 && now - At(0).time > time) {
        first = (first + 1) % MAX_POINTS;
        --count;
    }
    if (!emitting) return;
    if (count > 0 && Vector2::Distance(At(count - 1).position, head) < minVertexDistance) return;
    if (count == MAX_POINTS) {
        first = (first + 1) % MAX_POINTS;
        --count;
    }
    Point& added = points[(first + count) % MAX_POINTS];
    added.position = head;
    added.time = now;
    added.toOlder = {};
    if (count > 0) {
        // Newest first, the strip runs from this point to the one before: the
        // direction and, for a point with one before it, the joint that the
        // strip would work out there.
        Point& before = points[(first + count - 1) % MAX_POINTS];
        added.toOlder = (before.position - head).Normalized();
        if (count > 1) before.joint = StripJoint::Between(added.toOlder, before.toOlder);
    }
    ++count;
}

TrailRenderer::Look TrailRenderer::LookAt(float age, float invTime) const {
    const float t = math::Clamp01(age * invTime);
    return {math::Lerp(startWidth, endWidth, t) * widthMultiplier, Color::Lerp(startColor, endColor, t)};
}

void TrailRenderer::SubmitDraws(DrawList& list) {
    const double now = world().Time().time;
    const Vector2 head = transform().Position().XY();
    Record(head, now);
    if (count == 0 || time <= 0) return;
    if (material.texture == 0) {
        SubmitPlain(list, head, now);
    } else {
        SubmitTextured(list, head, now);
    }
}

// Newest first: the strip starts at the object and runs back in time. The
// head is always the object itself, at age 0; a point recorded there is the
// head, so a trail that stops moving shrinks into it.
void TrailRenderer::SubmitPlain(DrawList& list, Vector2 head, double now) {
    const int newest = At(count - 1).position == head ? count - 2 : count - 1;
    if (newest < 0) return;
    const float invTime = 1 / time;
    PlainStrip strip(list, Layer(), material, static_cast<std::size_t>(newest) + 2);
    auto next = [&](const Point& p, const StripJoint& joint) {
        const Look look = LookAt(static_cast<float>(now - p.time), invTime);
        strip.Next(p.position, joint.Side(look.width), look.color);
    };
    // The head and the newest point: their joints follow the head.
    const Point& newer = At(newest);
    const Vector2 fromHead = (newer.position - head).Normalized();
    const Look atHead = LookAt(0, invTime);
    strip.First(head, StripJoint::Between({}, fromHead).Side(atHead.width), atHead.color);
    next(newer, StripJoint::Between(fromHead, newest > 0 ? newer.toOlder : Vector2{}));
    if (newest == 0) return;
    // Between two recorded points: the kept joints.
    for (int i = newest - 1, slot = (first + i) % MAX_POINTS; i > 0; --i) {
        next(points[slot], points[slot].joint);
        slot = slot == 0 ? MAX_POINTS - 1 : slot - 1;
    }
    // The oldest: nothing beyond it.
    next(At(0), StripJoint::Between(At(1).toOlder, {}));
}

// A texture reads u along the strip: the points go through StripMesh with
// their share of the length.
void TrailRenderer::SubmitTextured(DrawList& list, Vector2 head, double now) {
    const float invTime = 1 / time;
    std::size_t n = 0;
    auto put = [&](Vector2 position, float age) {
        const Look look = LookAt(age, invTime);
        scratch[n++] = {position, look.width, look.color, 0};
    };
    put(head, 0);
    const int newest = At(count - 1).position == head ? count - 2 : count - 1;
    for (int i = newest, slot = (first + newest) % MAX_POINTS; i >= 0; --i) {
        const Point& p = points[slot];
        put(p.position, static_cast<float>(now - p.time));
        slot = slot == 0 ? MAX_POINTS - 1 : slot - 1;
    }
    if (n < 2) return;
    const std::span<StripPoint> strip(scratch.data(), n);
    float length = 0;
    for (std::size_t i = 1; i < n; ++i) {
        length += Vector2::Distance(strip[i - 1].position, strip[i].position);
        strip[i].u = length;
    }
    const float invLength = length > 0 ? 1 / length : 0;
    for (StripPoint& p : strip) p.u *= invLength;
    StripMesh::Add(list, Layer(), material, strip);
}

}  // namespace qv
