#pragma once
// A picture being painted: floating-point, premultiplied RGBA, so that many
// translucent layers and additive glows add up without banding or clipping
// until the end. Finished pictures become qv::Image (8-bit, straight alpha).
#include <vector>

#include "content/procedural/Paint.h"
#include "content/procedural/Path.h"
#include "content/procedural/Rgba.h"
#include "engine/render/Image.h"

namespace qv::procedural {

enum class BlendMode {
    Over,  // the usual: the new layer covers what is below by its alpha
    Add,   // light: colours add up (glows, flares); alpha adds, up to 1
};

// One premultiplied pixel `src` onto `dst`.
void Blend(Rgba& dst, Rgba src, BlendMode mode);

class Canvas {
public:
    Canvas(int width, int height);
    static Canvas FromImage(const Image& image);

    int Width() const { return width; }
    int Height() const { return height; }
    Rgba& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgba& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    void Clear(Color color = Color::Clear());
    // Paints every pixel (a background).
    void FillAll(const Paint& paint, BlendMode mode = BlendMode::Over);
    void Fill(const Path& path, const Paint& paint, BlendMode mode = BlendMode::Over);
    // A line of `width` pixels through the points, with round joins and ends.
    void Stroke(const Path::Contour& points, float width, const Paint& paint, bool closed = false,
                BlendMode mode = BlendMode::Over);
    // Every contour of the path outlined.
    void Outline(const Path& path, float width, const Paint& paint, BlendMode mode = BlendMode::Over);
    // Soft light around a point: strength (1 - d / radius)^falloff times the
    // colour's alpha, zero from `radius` out. Larger falloff, tighter glow.
    void Glow(Vector2 centre, float radius, Color color, float falloff = 2.0f, BlendMode mode = BlendMode::Add);
    void Glow(Vector2 centre, float radiusX, float radiusY, Color color, float falloff = 2.0f,
              BlendMode mode = BlendMode::Add);
    // Another canvas laid on this one with its top-left at (x, y).
    void Composite(const Canvas& layer, int x, int y, BlendMode mode = BlendMode::Over, float opacity = 1.0f);

    Image ToImage() const;

private:
    int width;
    int height;
    std::vector<Rgba> pixels;
};

// Lays `layer` on `target` at (x, y), both 8-bit straight-alpha images.
void CompositeImage(Image& target, const Image& layer, int x, int y, BlendMode mode = BlendMode::Over);

}  // namespace qv::procedural
