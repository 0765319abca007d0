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
    points[(first + count) % MAX_POINTS] = {head, now};
    ++count;
}

void TrailRenderer::SubmitDraws(DrawList& list) {
    const double now = world().Time().time;
    const Vector2 head = transform().Position().XY();
    Record(head, now);
    if (count == 0 || time <= 0) return;

    // Newest first: the strip starts at the object and runs back in time.
    // The head is always the object itself, at age 0; a point recorded there
    // is the head, so a trail that stops moving shrinks into it. Width and
    // colour follow the age, written in the same pass.
    const float invTime = 1 / time;
    std::size_t n = 0;
    auto put = [&](Vector2 position, float age) {
        const float t = math::Clamp01(age * invTime);
        scratch[n++] = {position, math::Lerp(startWidth, endWidth, t) * widthMultiplier,
                        Color::Lerp(startColor, endColor, t), 0};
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
    // Only a texture reads u: an untextured trail skips measuring its length.
    if (material.texture == 0) {
        StripMesh::Add(list, Layer(), material, strip);
        return;
    }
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
