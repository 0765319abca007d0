/*
 * Paints the menu's backgrounds, title, buttons, panel, dialog badges and rating stars. Small
 * builders for a starry backdrop, a capsule, a star and a badge are reused with other colours or
 * symbols. RegisterMenuArt queues each picture under its name, and the drawing or the cache read
 * happens later on a worker. The drawing functions therefore depend on nothing but their arguments
 * and constants, and random positions come from fixed seeds.
 */
#include "content/art/MenuArt.h"

#include <cmath>

#include "content/art/ArtColor.h"
#include "content/art/MenuShellArt.h"
#include "content/procedural/CachedArt.h"
#include "content/procedural/Canvas.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"

namespace quelvar::content {
namespace {
using qv::Color;
using qv::Vector2;
using namespace qv::procedural;

// Deep space: a vertical gradient, soft nebulae and a fixed field of stars.
Canvas SpaceBackdrop(int width, int height, std::uint64_t seed, Color top, Color bottom, Color nebula) {
    Canvas canvas(width, height);
    canvas.FillAll(Paint::Linear({0, 0}, {0, static_cast<float>(height)}, top, bottom));
    // The nebulae and the stars draw from this one stream in turn, so the same seed and size give
    // the same sky, and a change to the number of nebulae also moves all the stars.
    qv::RandomStream random(seed);
    for (int i = 0; i < 5; ++i) {
        // Values in braces are evaluated from left to right, so x is drawn before y; in a call's
        // parentheses that order wouldn't be fixed.
        Vector2 centre{random.Range(0.0f, static_cast<float>(width)), random.Range(0.0f, static_cast<float>(height))};
        float radius = random.Range(0.25f, 0.5f) * static_cast<float>(width);
        canvas.Glow(centre, radius, radius * random.Range(0.5f, 0.9f), {nebula.r, nebula.g, nebula.b, 0.22f}, 1.6f);
    }
    // One star for each 2500 pixels: 576 by 768 gives 176.
    const int stars = width * height / 2500;
    for (int i = 0; i < stars; ++i) {
        Vector2 p{random.Range(0.0f, static_cast<float>(width)), random.Range(0.0f, static_cast<float>(height))};
        float size = random.Range(0.6f, 2.2f);
        float light = random.Range(0.5f, 1.0f);
        canvas.Fill(Path::Circle(p, size * 0.5f), Paint::Solid({light, light, 1.0f, 1.0f}));
        // Sizes run from 0.6 to 2.2, so about three stars in sixteen are large enough for a halo.
        if (size > 1.9f) canvas.Glow(p, size * 4, {0.6f, 0.8f, 1.0f, 0.5f}, 2.5f);
    }
    return canvas;
}

qv::Image StartBackground() {
    Canvas canvas = SpaceBackdrop(576, 768, 7, Rgb(6, 10, 34), Rgb(40, 16, 64), Rgb(80, 120, 255));
    // A planet's rim rising from the bottom edge.
    canvas.Fill(Path::Circle({288, 1180}, 560), Paint::Radial({288, 1000}, 700, Rgb(40, 90, 160), Rgb(8, 16, 40)));
    canvas.Outline(Path::Circle({288, 1180}, 560), 6, Paint::Solid(Rgb(120, 220, 255, 0.8f)));
    canvas.Glow({288, 640}, 420, 90, Rgb(90, 200, 255, 0.35f), 1.8f);
    return canvas.ToImage();
}

qv::Image Title() {
    Canvas canvas(512, 256);
    // A chevron emblem with swept wings behind the game's name.
    Path::Contour wing = {{256, 30}, {300, 120}, {470, 150}, {320, 170}, {256, 230}};
    Path emblem = Path::Symmetric(wing, 256);
    canvas.Glow({256, 130}, 240, 110, Rgb(60, 180, 255, 0.55f), 1.5f);
    canvas.Fill(emblem, Paint::Linear({0, 30}, {0, 230}, Rgb(170, 235, 255), Rgb(30, 90, 200)));
    canvas.Outline(emblem, 4, Paint::Solid(Rgb(230, 250, 255)));
    canvas.Glow({256, 120}, 40, Rgb(255, 240, 200, 0.9f), 2.0f);
    return canvas.ToImage();
}

qv::Image CapsuleButton(int width, int height, Color top, Color bottom, Color rim) {
    Canvas canvas(width, height);
    // The radius follows the height, so the ends stay round at other sizes. At 360 by 120 it is
    // 50.4 and the body runs from x 4 to 356, leaving room for the rim. The width must be at least
    // 0.84 times the height plus 8, or the two end centres would change places.
    const float r = height * 0.42f;
    Path body = Path::Capsule({r + 4, height * 0.5f}, {width - r - 4, height * 0.5f}, r);
    canvas.Fill(body, Paint::Linear({0, 0}, {0, static_cast<float>(height)}, top, bottom));
    canvas.Outline(body, 4, Paint::Solid(rim));
    canvas.Glow({width * 0.5f, height * 0.3f}, width * 0.4f, height * 0.25f, {1, 1, 1, 0.25f}, 2.0f);
    return canvas.ToImage();
}

// The flag changes colours alone; both states share one shape, so swapping the pictures doesn't
// make the button jump.
qv::Image BackButton(bool enabled) {
    Canvas canvas(96, 96);
    Color fill = enabled ? Rgb(40, 140, 230) : Rgb(70, 70, 85);
    canvas.Fill(Path::Circle({48, 48}, 42), Paint::Radial({40, 36}, 50, fill, Rgb(10, 30, 70)));
    canvas.Outline(Path::Circle({48, 48}, 42), 4, Paint::Solid(enabled ? Rgb(170, 230, 255) : Rgb(120, 120, 130)));
    canvas.Fill(Path::Polygon({{26, 48}, {56, 24}, {56, 38}, {72, 38}, {72, 58}, {56, 58}, {56, 72}}),
                Paint::Solid(enabled ? Rgb(255, 255, 255) : Rgb(150, 150, 160)));
    return canvas.ToImage();
}

qv::Image PanelFrame() {
    Canvas canvas(256, 256);
    canvas.Fill(Path::Rectangle({8, 8}, {248, 248}), Paint::Linear({0, 0}, {0, 256}, Rgb(20, 36, 80, 0.92f),
                                                                     Rgb(10, 16, 40, 0.92f)));
    canvas.Outline(Path::Rectangle({8, 8}, {248, 248}), 6, Paint::Solid(Rgb(90, 190, 255)));
    return canvas.ToImage();
}

// A star with five points around `centre`.
Path Star(Vector2 centre, float outer, float inner) {
    Path::Contour points;
    for (int i = 0; i < 10; ++i) {
        // Begins at a quarter turn and subtracts the sine, as y grows downwards, so the first
        // point is at the top: centre (80, 84) with outer radius 40 gives (80, 44). Ten steps of
        // 36 degrees alternate between the outer and the inner radius.
        const float angle = 3.14159265f * (0.5f + 0.2f * static_cast<float>(i));
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({centre.x + r * std::cos(angle), centre.y - r * std::sin(angle)});
    }
    return Path::Polygon(points);
}

// The round badge every menu dialog wears over its top edge: a glowing disc
// in the start screen's blues with a rim, and `symbol` painted on it.
qv::Image Emblem(void (*symbol)(Canvas&)) {
    Canvas canvas(160, 160);
    canvas.Glow({80, 80}, 78, Rgb(80, 190, 255, 0.5f), 1.6f);
    canvas.Fill(Path::Circle({80, 80}, 58), Paint::Radial({68, 62}, 70, Rgb(60, 150, 240), Rgb(12, 30, 80)));
    canvas.Outline(Path::Circle({80, 80}, 58), 5, Paint::Solid(Rgb(170, 235, 255)));
    // The symbol is painted last, over the disc, in the badge's own coordinates. The disc reaches
    // from 22 to 138 around (80, 80), and a symbol has to fit inside that circle.
    symbol(canvas);
    return canvas.ToImage();
}

void QuestionMark(Canvas& c) {
    // The line ends at y 96 and the dot begins at 106, so a gap remains between them in spite of
    // the wide stroke.
    c.Stroke({{60, 62}, {64, 48}, {80, 42}, {96, 48}, {100, 62}, {94, 74}, {80, 82}, {80, 96}}, 12,
             Paint::Solid(Rgb(255, 255, 255)));
    c.Fill(Path::Circle({80, 114}, 8), Paint::Solid(Rgb(255, 255, 255)));
}

void GoldStar(Canvas& c) {
    c.Fill(Star({80, 84}, 40, 17), Paint::Linear({0, 44}, {0, 124}, Rgb(255, 240, 150), Rgb(255, 150, 30)));
    c.Outline(Star({80, 84}, 40, 17), 3, Paint::Solid(Rgb(255, 250, 220)));
}

void ExitDoor(Canvas& c) {
    c.Fill(Path::Rectangle({56, 44}, {94, 118}), Paint::Solid(Rgb(230, 240, 255)));
    c.Fill(Path::Rectangle({62, 50}, {88, 112}), Paint::Solid(Rgb(20, 50, 110)));
    // The arrow's tip at x 84 lies within the dark opening, which ends at 88, so it must be
    // painted after both rectangles.
    c.Fill(Path::Polygon({{84, 80}, {104, 64}, {104, 74}, {120, 74}, {120, 86}, {104, 86}, {104, 96}}),
           Paint::Solid(Rgb(255, 120, 90)));
}

void Crystal(Canvas& c) {
    Path gem = Path::Polygon({{80, 36}, {110, 70}, {80, 126}, {50, 70}});
    c.Fill(gem, Paint::Linear({50, 36}, {110, 126}, Rgb(200, 250, 255), Rgb(40, 160, 255)));
    c.Stroke({{50, 70}, {110, 70}}, 3, Paint::Solid(Rgb(255, 255, 255, 0.8f)));
    // Repeats its first point to close the inner facets; both lines cross the widest height, y 70,
    // at 70 and 90.
    c.Stroke({{80, 36}, {70, 70}, {80, 126}, {90, 70}, {80, 36}}, 2, Paint::Solid(Rgb(255, 255, 255, 0.6f)));
    c.Outline(gem, 3, Paint::Solid(Rgb(235, 255, 255)));
}

qv::Image RateStars() {
    Canvas canvas(420, 84);
    for (int i = 0; i < 5; ++i) {
        // Five cells of 84 pixels fill the width of 420, with centres from 42 to 378. The glow's
        // radius of 40 stays below half a cell, so a star doesn't light its neighbour.
        const Vector2 centre{42.0f + 84.0f * static_cast<float>(i), 44};
        canvas.Glow(centre, 40, Rgb(255, 210, 90, 0.35f), 2.0f);
        canvas.Fill(Star(centre, 36, 15), Paint::Linear({0, 8}, {0, 80}, Rgb(255, 245, 170), Rgb(255, 160, 30)));
        canvas.Outline(Star(centre, 36, 15), 3, Paint::Solid(Rgb(255, 250, 225)));
    }
    return canvas.ToImage();
}

// Drawn once per build: later runs read the picture from the cache. Drawn
// (or read) on the picture workers, side by side, while the main thread
// goes on starting the game; the first frame that shows one waits for it.
void Register(const char* name, qv::Image (*draw)()) {
    // The lambda keeps the name's pointer and not its text, and runs after this call has returned,
    // so a name must be a constant that lives as long as the program. Names with an id are
    // skipped, which makes repeated registration harmless.
    if (qv::Textures::IdOf(name) == 0) qv::Textures::CreateLater(name, [name, draw] { return CachedImage(name, draw); });
}
}  // namespace

void RegisterMenuArt() {
    RegisterMenuShellArt();
    // The menu's backdrop comes from the same builder as the start screen's, with another seed and
    // other colours, so the two skies differ. The lambdas here fix such arguments and must stay
    // free of captures, because Register takes a plain function pointer.
    Register(MENU_BACKGROUND, [] {
        return SpaceBackdrop(576, 768, 3, Rgb(4, 8, 26), Rgb(26, 10, 48), Rgb(150, 80, 255)).ToImage();
    });
    Register(START_BACKGROUND, StartBackground);
    Register(START_TITLE, Title);
    Register(BUTTON_START, [] { return CapsuleButton(360, 120, Rgb(255, 190, 70), Rgb(230, 90, 20), Rgb(255, 240, 190)); });
    Register(BUTTON_BACK, [] { return BackButton(true); });
    Register(BUTTON_BACK_DISABLE, [] { return BackButton(false); });
    Register(PANEL_FRAME, PanelFrame);
    Register(MENU_EMBLEM_QUESTION, [] { return Emblem(QuestionMark); });
    Register(MENU_EMBLEM_STAR, [] { return Emblem(GoldStar); });
    Register(MENU_EMBLEM_EXIT, [] { return Emblem(ExitDoor); });
    Register(MENU_EMBLEM_CRYSTAL, [] { return Emblem(Crystal); });
    Register(MENU_RATE_STARS, RateStars);
}

}  // namespace quelvar::content
