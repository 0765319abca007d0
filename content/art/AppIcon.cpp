/*
 * Draws the icon in layers from back to front: the tile, a blue glow, the emblem with its outline,
 * a warm light, and the tile's rim last so that it stays on top. Coordinates are written for a
 * 256-unit grid and multiplied by one scale factor, so the proportions hold at each size.
 */
#include "content/art/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "content/procedural/Canvas.h"

namespace quelvar::content {
namespace {
using qv::Color;
using qv::Vector2;
using namespace qv::procedural;

Color Rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// A square with corners rounded by `radius`, as one polygon.
Path RoundedSquare(float size, float inset, float radius) {
    // Each corner is a quarter circle of nine points, and the polygon's straight edges join one
    // arc's end to the next one's start. At size 256, inset 8 and radius 44 the arc centres lie at
    // 52 and 204, so the sides run at 8 and 248.
    Path::Contour points;
    const float lo = inset + radius, hi = size - inset - radius;
    const Vector2 corners[4] = {{hi, lo}, {hi, hi}, {lo, hi}, {lo, lo}};
    const float pi = 3.14159265f;
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k <= 8; ++k) {
            const float a = (-0.5f + c * 0.5f + k / 16.0f) * pi;
            points.push_back({corners[c].x + radius * std::cos(a), corners[c].y + radius * std::sin(a)});
        }
    }
    return Path::Polygon(points);
}
}  // namespace

qv::Image AppIcon(int size) {
    const float s = static_cast<float>(size) / 256.0f;  // drawn on a 256-unit grid
    Canvas canvas(size, size);
    const Path tile = RoundedSquare(static_cast<float>(size), 8 * s, 44 * s);
    canvas.Fill(tile, Paint::Linear({0, 0}, {0, static_cast<float>(size)}, Rgb(8, 14, 46), Rgb(46, 18, 72)));
    canvas.Glow({128 * s, 120 * s}, 120 * s, Rgb(70, 150, 255, 0.45f), 1.6f);
    // The emblem of the title, filling the tile.
    Path::Contour wing = {{128, 30}, {152, 100}, {236, 124}, {160, 142}, {128, 214}};
    for (Vector2& p : wing) p = p * s;
    const Path emblem = Path::Symmetric(wing, 128 * s);
    canvas.Fill(emblem, Paint::Linear({0, 30 * s}, {0, 214 * s}, Rgb(170, 235, 255), Rgb(30, 90, 200)));
    // Widths are held at one pixel or more: at size 32 the scale is 0.125 and this line would
    // shrink to 0.625 pixels.
    canvas.Outline(emblem, std::max(1.0f, 5 * s), Paint::Solid(Rgb(230, 250, 255)));
    canvas.Glow({128 * s, 110 * s}, 26 * s, Rgb(255, 240, 200, 0.9f), 2.0f);
    canvas.Outline(tile, std::max(1.0f, 4 * s), Paint::Solid(Rgb(120, 220, 255, 0.7f)));
    return canvas.ToImage();
}

}  // namespace quelvar::content
