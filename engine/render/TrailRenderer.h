#pragma once
// Leaves a fading ribbon behind a moving object: it records the object's
// position each frame (once it has moved minVertexDistance) and drops points
// older than `time` seconds of game time. Width and colour blend from the
// start values at the object to the end values at the oldest point. Enabling
// it again starts a fresh trail, so a pooled bullet does not streak from where
// it was last used.
//
// The recorded points stay where they are until they drop, so their
// directions to one another and the joints between them do too: each point
// keeps its direction to the point before it and, once the next point comes,
// its joint. An untextured trail then works out per frame only its newest
// and oldest joints and every point's width and colour, and writes its
// quads straight into the draw list (vertices to the bit as StripMesh::Add
// writes them for the same points).
#include <array>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/StripMesh.h"

namespace qv {

class TrailRenderer final : public Renderer {
public:
    static constexpr int MAX_POINTS = 128;  // the oldest points go first when full

    float Time() const { return time; }
    void SetTime(float seconds) { time = seconds; }
    float StartWidth() const { return startWidth; }
    void SetStartWidth(float value) { startWidth = value; }
    float EndWidth() const { return endWidth; }
    void SetEndWidth(float value) { endWidth = value; }
    float WidthMultiplier() const { return widthMultiplier; }
    void SetWidthMultiplier(float value) { widthMultiplier = value; }
    Color StartColor() const { return startColor; }
    void SetStartColor(Color value) { startColor = value; }
    Color EndColor() const { return endColor; }
    void SetEndColor(Color value) { endColor = value; }
    float MinVertexDistance() const { return minVertexDistance; }
    void SetMinVertexDistance(float value) { minVertexDistance = value; }
    bool Emitting() const { return emitting; }
    void SetEmitting(bool value) { emitting = value; }
    Material& GetMaterial() { return material; }
    const Material& GetMaterial() const { return material; }
    void SetMaterial(const Material& value) { material = value; }

    // Recorded points, oldest first.
    int PositionCount() const { return count; }
    Vector3 GetPosition(int index) const;
    void Clear() { count = 0; }

    void OnEnable() override;
    void SubmitDraws(DrawList& list) override;

private:
    struct Point {
        Vector2 position;
        double time;
        Vector2 toOlder;   // unit, to the point recorded before it (zero: none, or the same place)
        StripJoint joint;  // between the next point's toOlder and its own, set when the next comes
    };
    const Point& At(int index) const { return points[(first + index) % MAX_POINTS]; }
    void Record(Vector2 head, double now);
    struct Look {
        float width;
        Color color;
    };
    // Width and colour `age` seconds back.
    Look LookAt(float age, float invTime) const;
    void SubmitPlain(DrawList& list, Vector2 head, double now);
    void SubmitTextured(DrawList& list, Vector2 head, double now);

    std::array<Point, MAX_POINTS> points{};
    int first = 0, count = 0;
    std::array<StripPoint, MAX_POINTS + 1> scratch{};  // the head and every point
    float time = 0.5f, startWidth = 0.2f, endWidth = 0, widthMultiplier = 1;
    float minVertexDistance = 0.05f;
    Color startColor = Color::White(), endColor = {1, 1, 1, 0};
    bool emitting = true;
    Material material;
};

}  // namespace qv
