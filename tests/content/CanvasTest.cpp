// The vector painter: where shapes land, how edges are smoothed, gradients,
// glows and compositing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "content/procedural/Canvas.h"
#include "content/procedural/Rasterizer.h"
#include "tests/content/PictureProbes.h"

using namespace qv;
using namespace qv::procedural;
using qv::test::Alpha;

namespace {
// A fully covered pixel adds 1 and a half covered one 0.5, so the sum is the shape's area in
// square pixels. The path has to lie inside the size by size grid, as whatever falls outside it is
// not counted.
float TotalCoverage(const Path& path, int size) {
    const CoverageMask mask = Rasterizer::Rasterize(path, size, size);
    float sum = 0;
    for (float c : mask.coverage) sum += c;
    return sum;
}
}  // namespace

TEST(CanvasTest, ShapesFillInsideAndLeaveOutsideClear) {
    struct Case {
        const char* what;
        Path path;
        std::vector<Vector2> inside;
        std::vector<Vector2> outside;
    };
    // Probes name whole pixels and expect exactly 255 or 0, so they must keep clear of smoothed
    // edges. The circle's (47, 47) lies in its bounding box but 15 * sqrt(2) = 21.2 from the
    // centre, past the radius of 20. The mirrored rectangle spans 34 to 60, so (54, 10) hits the
    // copy and (32, 10) the gap between the two.
    const Case cases[] = {
        {"triangle", Path::Polygon({{32, 4}, {60, 60}, {4, 60}}), {{32, 40}, {20, 55}}, {{5, 5}, {58, 20}, {32, 63}}},
        {"circle", Path::Circle({32, 32}, 20), {{32, 32}, {32, 14}}, {{32, 8}, {8, 8}, {47, 47}}},
        {"ellipse", Path::Ellipse({32, 32}, 28, 8), {{8, 32}, {56, 32}}, {{32, 20}, {32, 44}}},
        {"turned ellipse", Path::Ellipse({32, 32}, 28, 8, 90), {{32, 8}, {32, 56}}, {{8, 32}, {56, 32}}},
        {"ring", Path::Ring({32, 32}, 24, 14), {{32, 12}, {50, 32}}, {{32, 32}, {36, 36}, {32, 4}}},
        {"capsule", Path::Capsule({32, 10}, {32, 54}, 6), {{32, 8}, {32, 32}, {32, 56}}, {{20, 32}, {32, 2}}},
        {"stroke", Path::Stroke({{4, 4}, {60, 4}, {60, 60}}, 4), {{32, 4}, {60, 32}, {4, 4}}, {{32, 32}, {4, 60}}},
        {"union of two", Path(Path::Rectangle({4, 4}, {30, 30})).WithMirrorX(32), {{10, 10}, {54, 10}}, {{32, 10}}},
    };
    for (const Case& c : cases) {
        Canvas canvas(64, 64);
        canvas.Fill(c.path, Color::White());
        const Image image = canvas.ToImage();
        for (Vector2 p : c.inside)
            EXPECT_EQ(Alpha(image, static_cast<int>(p.x), static_cast<int>(p.y)), 255) << c.what << " at " << p.x << "," << p.y;
        for (Vector2 p : c.outside)
            EXPECT_EQ(Alpha(image, static_cast<int>(p.x), static_cast<int>(p.y)), 0) << c.what << " at " << p.x << "," << p.y;
    }
}

TEST(CanvasTest, CoverageMatchesTheShapesArea) {
    struct Case {
        const char* what;
        Path path;
        float area;
    };
    // The fractional corners and centre make edges cut pixels at many different fractions. For the
    // circle, a twentieth of a pixel along the whole rim is 2 * pi * 20 * 0.05, about 6.3, which
    // is just what half a percent of its area of 1256.6 allows.
    const Case cases[] = {
        {"circle r=20", Path::Circle({32.3f, 31.7f}, 20), math::PI * 400},
        {"ring 24/14", Path::Ring({32, 32}, 24, 14), math::PI * (576 - 196)},
        {"slanted triangle", Path::Polygon({{3.2f, 5.1f}, {60.7f, 20.3f}, {17.9f, 58.6f}}),
         0.5f * std::fabs((60.7f - 3.2f) * (58.6f - 5.1f) - (17.9f - 3.2f) * (20.3f - 5.1f))},
        {"overlapping squares count once", [] {
             Path p = Path::Rectangle({10, 10}, {40, 40});
             // The squares share 20 by 20 pixels, so the union is 1400. Counting the overlap twice
             // would give 1800, and leaving it out as a hole 1000.
             p.Append(Path::Rectangle({20, 20}, {50, 50}));
             return p;
         }(), 900 + 900 - 400},
    };
    // Curves are polygons a twentieth of a pixel inside the true curve, hence the small allowance.
    for (const Case& c : cases) EXPECT_NEAR(TotalCoverage(c.path, 64), c.area, c.area * 0.005f) << c.what;
}

TEST(CanvasTest, EdgesAreSmoothedByCoverage) {
    Canvas canvas(16, 16);
    // The left edge at 4.5 covers half of column 4, 127.5 of 255; the top edge at 2.25 leaves
    // three quarters of row 2, 191.25. Column 3 lies wholly outside.
    canvas.Fill(Path::Rectangle({4.5f, 2.25f}, {12, 14}), Color::White());
    const Image image = canvas.ToImage();
    EXPECT_NEAR(Alpha(image, 4, 8), 128, 1) << "half a pixel wide";
    EXPECT_NEAR(Alpha(image, 8, 2), 191, 8) << "three quarters of a pixel tall";
    EXPECT_EQ(Alpha(image, 3, 8), 0);
    EXPECT_EQ(Alpha(image, 8, 8), 255);
}

TEST(CanvasTest, GradientsRunFromTheirFirstColourToTheirLast) {
    const Color red = Hex(0xFF0000), blue = Hex(0x0000FF);
    Canvas linear(101, 4);
    // Pixels are sampled at their centres, so the ends sit at 0.5 and 100.5: pixel 0 gets exactly
    // the first colour, pixel 100 exactly the last and pixel 50 the midpoint.
    linear.FillAll(Paint::Linear({0.5f, 0}, {100.5f, 0}, red, blue));
    const Image l = linear.ToImage();
    EXPECT_EQ(l.Pixel(0, 1)[0], 255);
    EXPECT_EQ(l.Pixel(0, 1)[2], 0);
    EXPECT_EQ(l.Pixel(100, 1)[0], 0);
    EXPECT_EQ(l.Pixel(100, 1)[2], 255);
    EXPECT_NEAR(l.Pixel(50, 1)[0], 128, 1);
    for (int x = 1; x <= 100; ++x) ASSERT_LE(l.Pixel(x, 1)[0], l.Pixel(x - 1, 1)[0]) << "red only falls";

    Canvas radial(64, 64);
    // Centred on the middle of pixel (32, 32). Pixel (47, 32) is 15 away, half the radius, while
    // the corner is about 46 away and beyond it.
    radial.FillAll(Paint::Radial({32.5f, 32.5f}, 30, Color::White(), WithAlpha(Color::White(), 0)));
    const Image r = radial.ToImage();
    EXPECT_EQ(Alpha(r, 32, 32), 255);
    EXPECT_EQ(Alpha(r, 0, 0), 0) << "past the radius the last colour holds";
    EXPECT_NEAR(Alpha(r, 47, 32), 128, 1) << "halfway out, half the alpha";
}

TEST(CanvasTest, AGlowFallsOffMonotonicallyAndEndsAtItsRadius) {
    Canvas canvas(64, 64);
    canvas.Glow({32, 32}, 24, Hex(0x40E0FF), 2.0f);
    const Image image = canvas.ToImage();
    // Not 255, because the glow's centre is on a pixel corner and this pixel's middle is already
    // 0.7 away from it.
    EXPECT_GE(Alpha(image, 32, 32), 230);
    for (int x = 33; x < 64; ++x) ASSERT_LE(Alpha(image, x, 32), Alpha(image, x - 1, 32)) << x;
    for (int y = 33; y < 64; ++y) ASSERT_LE(Alpha(image, 32, y), Alpha(image, 32, y - 1)) << y;
    EXPECT_GT(Alpha(image, 44, 32), 0);
    // This pixel begins 25 from the centre, past the radius of 24; (52, 52) is at least 28.3 away
    // along the diagonal.
    EXPECT_EQ(Alpha(image, 57, 32), 0);
    EXPECT_EQ(Alpha(image, 52, 52), 0);
    EXPECT_EQ(image.Pixel(40, 32)[2], 255) << "the glow keeps its colour as it fades";
}

TEST(CanvasTest, LayersCompositeOverAndAdditively) {
    struct Case {
        const char* what;
        Color below, above;
        BlendMode mode;
        int r, g, b, a;
    };
    // With straight alpha, half red over nothing stays full red at alpha 128. In the last case 128
    // + 160 = 288 is held at 255 instead of wrapping round.
    const Case cases[] = {
        {"half red over blue", Hex(0x0000FF), Hex(0xFF0000, 0.5f), BlendMode::Over, 128, 0, 128, 255},
        {"red over nothing", Color::Clear(), Hex(0xFF0000, 0.5f), BlendMode::Over, 255, 0, 0, 128},
        {"red and green light", Hex(0xFF0000), Hex(0x00FF00), BlendMode::Add, 255, 255, 0, 255},
        {"light adds up, then stops", Hex(0x808080), Hex(0xA0A0A0), BlendMode::Add, 255, 255, 255, 255},
    };
    for (const Case& c : cases) {
        Canvas base(4, 4), layer(2, 2);
        base.Clear(c.below);
        layer.Clear(c.above);
        // The 2 by 2 layer placed at (1, 1) covers pixels 1 and 2 each way, so (2, 2) is under it
        // and (0, 0) is not.
        base.Composite(layer, 1, 1, c.mode);
        const Image image = base.ToImage();
        const auto* p = image.Pixel(2, 2);
        EXPECT_NEAR(p[0], c.r, 1) << c.what;
        EXPECT_NEAR(p[1], c.g, 1) << c.what;
        EXPECT_NEAR(p[2], c.b, 1) << c.what;
        EXPECT_NEAR(p[3], c.a, 1) << c.what;

        // The same through 8-bit images.
        Canvas below(4, 4), above(2, 2);
        below.Clear(c.below);
        above.Clear(c.above);
        Image target = below.ToImage();
        CompositeImage(target, above.ToImage(), 1, 1, c.mode);
        // Compared with the canvas result, not the table, so the two ways of compositing cannot
        // drift apart by more than a rounding step.
        for (int ch = 0; ch < 4; ++ch) EXPECT_NEAR(target.Pixel(2, 2)[ch], p[ch], 1) << c.what << " as images";
        EXPECT_EQ(target.Pixel(0, 0)[3], below.ToImage().Pixel(0, 0)[3]) << c.what << ": outside the layer untouched";
    }
}

TEST(CanvasTest, ImagesRoundTripThroughTheCanvas) {
    Canvas canvas(8, 8);
    canvas.Fill(Path::Circle({4, 4}, 3), Hex(0x3366CC, 0.6f));
    const Image image = canvas.ToImage();
    // Every byte must survive, including the rim, where partial coverage lowers the alpha further.
    EXPECT_EQ(Canvas::FromImage(image).ToImage().rgba, image.rgba);
    // A colour left multiplied by its alpha would read 51 * 0.6, about 31, instead of 51.
    EXPECT_NEAR(image.Pixel(4, 4)[0], 0x33, 1) << "straight alpha: the colour is not darkened";
    EXPECT_NEAR(image.Pixel(4, 4)[3], 153, 1);
}
