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
    scratch.reserve(MAX_POINTS + 1);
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
    // is the head, so a trail that stops moving shrinks into it.
    scratch.clear();
    scratch.push_back({head, 0, {}, 0});
    const int newest = At(count - 1).position == head ? count - 2 : count - 1;
    for (int i = newest; i >= 0; --i) {
        const Point& p = At(i);
        scratch.push_back({p.position, static_cast<float>(now - p.time), {}, 0});
    }
    if (scratch.size() < 2) return;
    const float invTime = 1 / time;
    for (StripPoint& p : scratch) {
        const float age = math::Clamp01(p.width * invTime);  // width holds the age until here
        p.width = math::Lerp(startWidth, endWidth, age) * widthMultiplier;
        p.color = Color::Lerp(startColor, endColor, age);
    }
    // Only a texture reads u: an untextured trail skips measuring its length.
    if (material.texture == 0) {
        StripMesh::Add(list, Layer(), material, scratch);
        return;
    }
    float length = 0;
    for (std::size_t i = 1; i < scratch.size(); ++i) {
        length += Vector2::Distance(scratch[i - 1].position, scratch[i].position);
        scratch[i].u = length;
    }
    const float invLength = length > 0 ? 1 / length : 0;
    for (StripPoint& p : scratch) p.u *= invLength;
    StripMesh::Add(list, Layer(), material, scratch);
}

}  // namespace qv
