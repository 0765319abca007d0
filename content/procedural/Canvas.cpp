/*
 * Composes pictures in floating-point colour premultiplied by alpha, and turns them into 8-bit
 * pixels with separate alpha at the end. Stroke and Outline build paths for Fill, which rasterizes
 * them into a coverage mask. Fill, FillAll, Glow and Composite all write through Blend, so the two
 * blend modes are defined in one place.
 */
#include "content/procedural/Canvas.h"

#include <algorithm>
#include <cmath>

#include "content/procedural/Rasterizer.h"

namespace qv::procedural {
namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); }

Rgba FromPixel(const std::uint8_t* p) {
    const float a = p[3] / 255.0f;
    return {p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
}

void ToPixel(Rgba c, std::uint8_t* p) {
    const float a = math::Clamp01(c.a);
    // A fully transparent pixel has no colour to recover, and dividing by its alpha would fail, so
    // it becomes all zeros.
    if (a <= 0.0f) {
        p[0] = p[1] = p[2] = p[3] = 0;
        return;
    }
    p[0] = ToByte(c.r / a);
    p[1] = ToByte(c.g / a);
    p[2] = ToByte(c.b / a);
    p[3] = ToByte(a);
}
}  // namespace

// Both colours must be premultiplied. With Over, half-transparent white (0.5 in all four channels)
// on opaque black gives mid grey with alpha 1. Add caps only the alpha: colour may pass 1 here and
// is clamped when ToPixel makes bytes.
void Blend(Rgba& dst, Rgba src, BlendMode mode) {
    if (mode == BlendMode::Over) {
        dst = src + dst * (1.0f - src.a);
    } else {
        dst = {dst.r + src.r, dst.g + src.g, dst.b + src.b, std::min(1.0f, dst.a + src.a)};
    }
}

// A negative size gives an empty canvas. The pixel count uses the clamped members, so width and
// height must stay declared before pixels.
Canvas::Canvas(int w, int h)
    : width(std::max(0, w)), height(std::max(0, h)), pixels(static_cast<std::size_t>(width) * height) {}

Canvas Canvas::FromImage(const Image& image) {
    Canvas c(image.width, image.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) c.At(x, y) = FromPixel(image.Pixel(x, y));
    return c;
}

void Canvas::Clear(Color color) { std::fill(pixels.begin(), pixels.end(), Premultiply(color)); }

void Canvas::FillAll(const Paint& paint, BlendMode mode) {
    // Paint is sampled at pixel centres, hence the half-pixel offset here and in Fill and Glow.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) Blend(At(x, y), paint.At({x + 0.5f, y + 0.5f}), mode);
}

void Canvas::Fill(const Path& path, const Paint& paint, BlendMode mode) {
    // The mask covers its own rectangle, placed at x0, y0 on the canvas. Scaling the premultiplied
    // paint by coverage fades colour and alpha together, which smooths the edges.
    const CoverageMask mask = Rasterizer::Rasterize(path, width, height);
    for (int my = 0; my < mask.height; ++my) {
        const int y = mask.y0 + my;
        for (int mx = 0; mx < mask.width; ++mx) {
            const float coverage = mask.coverage[static_cast<std::size_t>(my) * mask.width + mx];
            if (coverage <= 0.0f) continue;
            const int x = mask.x0 + mx;
            Blend(At(x, y), paint.At({x + 0.5f, y + 0.5f}) * coverage, mode);
        }
    }
}

void Canvas::Stroke(const Path::Contour& points, float strokeWidth, const Paint& paint, bool closed, BlendMode mode) {
    Fill(Path::Stroke(points, strokeWidth, closed), paint, mode);
}

void Canvas::Outline(const Path& path, float strokeWidth, const Paint& paint, BlendMode mode) {
    // All contours are gathered into one path and filled once, so translucent paint isn't blended
    // twice where two outlines overlap.
    Path all;
    for (const Path::Contour& c : path.Contours()) all.Append(Path::Stroke(c, strokeWidth, true));
    Fill(all, paint, mode);
}

void Canvas::Glow(Vector2 centre, float radius, Color color, float falloff, BlendMode mode) {
    Glow(centre, radius, radius, color, falloff, mode);
}

void Canvas::Glow(Vector2 centre, float radiusX, float radiusY, Color color, float falloff, BlendMode mode) {
    if (radiusX <= 0 || radiusY <= 0) return;
    const Rgba light = Premultiply(color);
    // The ellipse's bounding box is clipped to the canvas, so a glow may lie partly or wholly
    // outside it.
    const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - radiusX)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(centre.x + radiusX)) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - radiusY)));
    const int y1 = std::min(height, static_cast<int>(std::ceil(centre.y + radiusY)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float dx = (x + 0.5f - centre.x) / radiusX, dy = (y + 0.5f - centre.y) / radiusY;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d >= 1.0f) continue;
            // Light fades from full strength at the centre to nothing at the rim: halfway out, a
            // falloff of 2 leaves a quarter.
            Blend(At(x, y), light * std::pow(1.0f - d, falloff), mode);
        }
    }
}

// The layer may hang over any edge; at x = -3 its first three columns are skipped. Opacity scales
// all four premultiplied channels.
void Canvas::Composite(const Canvas& layer, int x, int y, BlendMode mode, float opacity) {
    for (int ly = 0; ly < layer.height; ++ly) {
        const int ty = y + ly;
        if (ty < 0 || ty >= height) continue;
        for (int lx = 0; lx < layer.width; ++lx) {
            const int tx = x + lx;
            if (tx < 0 || tx >= width) continue;
            Blend(At(tx, ty), layer.At(lx, ly) * opacity, mode);
        }
    }
}

Image Canvas::ToImage() const {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ToPixel(At(x, y), image.Pixel(x, y));
    return image;
}

// Blends straight into an 8-bit image, with the same clipping as Canvas::Composite. Each call
// rounds the touched pixels back to bytes, so stacking many layers is more exact on a Canvas,
// which rounds once in ToImage.
void CompositeImage(Image& target, const Image& layer, int x, int y, BlendMode mode) {
    for (int ly = 0; ly < layer.height; ++ly) {
        const int ty = y + ly;
        if (ty < 0 || ty >= target.height) continue;
        for (int lx = 0; lx < layer.width; ++lx) {
            const int tx = x + lx;
            if (tx < 0 || tx >= target.width) continue;
            Rgba dst = FromPixel(target.Pixel(tx, ty));
            Blend(dst, FromPixel(layer.Pixel(lx, ly)), mode);
            ToPixel(dst, target.Pixel(tx, ty));
        }
    }
}

}  // namespace qv::procedural
