#pragma once
// Turns a polyline with a width and colour at every point into triangles, for
// lines and trails. Joints are mitred so neighbouring segments meet without
// gaps. Texture coordinates are transformed by the material's tiling and
// offset and the mesh is cut wherever they cross a whole texture, so every
// triangle samples inside 0..1 and the texture repeats on any backend.
//
// Callers that keep what stays the same from frame to frame (a trail's
// recorded points keep their directions, so their joints) write an
// untextured strip themselves, point by point, through PlainStrip with the
// same joints and tint: the vertices come out as Add writes them, to the bit.
#include <cmath>
#include <span>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace qv {

struct StripPoint {
    Vector2 position;
    float width = 0.1f;
    Color color = Color::White();
    float u = 0;  // along the strip, before the material's tiling
};

// The mitre at one point, from the unit directions of the segments before and
// after it (zero where there is none): the point's half-width offset to the
// left of the direction of travel is Side(width). Only the width changes from
// frame to frame where the directions stay, so a joint can be kept.
struct StripJoint {
    Vector2 normal;     // across the joint, its length folded into the divisor
    float divisor = 1;  // what half the width is divided by

    // With s = before + after the mitre is perp(s) / |s| scaled by the half
    // width over cos(half the turn), and cos(half the turn) is dot(s, before)
    // / |s|: the two |s| cancel, so only joints sharp enough for the cap (four
    // half widths, cos 0.25, against spikes) need a square root.
    static StripJoint Between(Vector2 before, Vector2 after) {
        if (before == Vector2{}) before = after;
        if (after == Vector2{}) after = before;
        const Vector2 sum = before + after;
        const float sumSquared = sum.SqrMagnitude();
        if (sumSquared <= 1e-12f) return {{-before.y, before.x}, 1};  // a full turn back
        const float along = Vector2::Dot(sum, before);  // |s| cos(half the turn)
        if (along > 0 && 16 * along * along >= sumSquared) return {{-sum.y, sum.x}, along};
        return {{-sum.y, sum.x}, 0.25f * std::sqrt(sumSquared)};
    }
    Vector2 Side(float width) const { return normal * (width * 0.5f / divisor); }
};

class StripMesh {
public:
    // A segment is cut into at most this many pieces along and across.
    static constexpr int MAX_CUTS = 64;
    static void Add(DrawList& list, const DrawLayer& layer, const Material& material,
                    std::span<const StripPoint> points);
};

// An untextured strip written straight into a draw list: First, then Next
// for each further point, each with its side offset (StripJoint::Side) and
// colour; every Next adds the quad back to the point before. Exactly
// `pointCount` points must be given (two or more).
// A point's colour under its material's (channel by channel).
inline Color StripTint(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

class PlainStrip {
public:
    PlainStrip(DrawList& list, const DrawLayer& layer, const Material& material, std::size_t pointCount);

    void First(Vector2 position, Vector2 side, Color color) {
        left = position + side;
        right = position - side;
        color0 = Tint(color);
    }
    void Next(Vector2 position, Vector2 side, Color color) {
        const PackedColor c = Tint(color);
        const Vector2 nextLeft = position + side, nextRight = position - side;
        // Edge 0 is the left of the direction of travel, edge 1 the right.
        Put(out[0], left, color0), Put(out[1], nextLeft, c), Put(out[2], nextRight, c);
        Put(out[3], left, color0), Put(out[4], nextRight, c), Put(out[5], right, color0);
        out += 6;
        left = nextLeft;
        right = nextRight;
        color0 = c;
    }

private:
    // The material's colour times the point's; a white material leaves it as
    // it is (x times 1 is x), which spares the four products.
    PackedColor Tint(Color c) const {
        if (tinted) c = StripTint(c, tint);
        return c;
    }

    // Field by field: whole vertices kept between points went through memory.
    static void Put(DrawVertex& v, Vector2 position, PackedColor color) {
        v.position = position;
        v.uv = {};
        v.color = color;
    }

    DrawVertex* out = nullptr;
    Vector2 left, right;  // the last point's edges
    PackedColor color0;
    Color tint;
    bool tinted = false;
};

}  // namespace qv
