/*
 * Paints the battle's pictures on canvases and queues each under its resource name. The three
 * round buttons start from a shared base canvas and add their symbol; the three capsule buttons
 * are one drawing in different colours. Registration hands over plain functions that run later on
 * a worker, so each of them works on a canvas of its own and touches no shared state. A new
 * picture has to keep to that.
 */
#include "content/art/BattleUiArt.h"

#include <cmath>

#include "content/art/ArtColor.h"
#include "content/procedural/Canvas.h"
#include "engine/render/Texture.h"

namespace quelvar::content {
namespace {
using qv::Color;
using qv::Vector2;
using namespace qv::procedural;

// A round glassy button with a rim, the base of the three battle buttons.
Canvas RoundButton(Color inner, Color outer, Color rim) {
    // Returned as a canvas and not as an image, so that the caller can go on painting over it. The
    // gradient's centre sits up and to the left of the disc's, which makes the button look lit
    // from there.
    Canvas canvas(128, 128);
    canvas.Glow({64, 64}, 64, Color{rim.r, rim.g, rim.b, 0.35f}, 2.0f);
    canvas.Fill(Path::Circle({64, 64}, 52), Paint::Radial({54, 48}, 70, inner, outer));
    canvas.Outline(Path::Circle({64, 64}, 52), 5, Paint::Solid(rim));
    canvas.Glow({56, 40}, 30, 14, {1, 1, 1, 0.3f}, 2.0f);
    return canvas;
}

qv::Image PauseButton() {
    Canvas c = RoundButton(Rgb(60, 110, 200), Rgb(14, 28, 70), Rgb(150, 220, 255));
    // The bars span 44 to 58 and 70 to 84, mirror images about the button's centre at x 64.
    c.Fill(Path::Rectangle({44, 38}, {58, 90}), Paint::Solid(Rgb(240, 250, 255)));
    c.Fill(Path::Rectangle({70, 38}, {84, 90}), Paint::Solid(Rgb(240, 250, 255)));
    return c.ToImage();
}

qv::Image ShieldButton() {
    Canvas c = RoundButton(Rgb(60, 200, 220), Rgb(10, 60, 90), Rgb(170, 255, 250));
    // Only the right half is listed. It starts and ends on the axis x 64, so the mirrored half
    // closes without a gap.
    Path::Contour half = {{64, 28}, {94, 40}, {90, 72}, {64, 100}};
    c.Fill(Path::Symmetric(half, 64), Paint::Linear({0, 28}, {0, 100}, Rgb(230, 255, 255), Rgb(80, 200, 230)));
    c.Outline(Path::Symmetric(half, 64), 3, Paint::Solid(Rgb(20, 90, 120)));
    return c.ToImage();
}

qv::Image BombButton() {
    Canvas c = RoundButton(Rgb(240, 120, 60), Rgb(90, 20, 10), Rgb(255, 220, 150));
    c.Fill(Path::Circle({60, 70}, 26), Paint::Radial({52, 60}, 34, Rgb(90, 90, 110), Rgb(20, 20, 30)));
    c.Stroke({{74, 50}, {84, 38}, {92, 34}}, 5, Paint::Solid(Rgb(230, 200, 140)));
    c.Glow({94, 32}, 12, Rgb(255, 230, 120, 1), 1.5f);
    return c.ToImage();
}

qv::Image HpFrame() {
    Canvas c(512, 48);
    // The ends lie at 24 - 20 = 4 and 488 + 20 = 508, which leaves room for the rim inside the
    // picture. The canvas has the same size as the one in HpFill.
    Path body = Path::Capsule({24, 24}, {488, 24}, 20);
    c.Fill(body, Paint::Solid(Rgb(8, 14, 36, 0.85f)));
    c.Outline(body, 4, Paint::Solid(Rgb(120, 210, 255)));
    return c.ToImage();
}

qv::Image HpFill() {
    Canvas c(512, 48);
    // All columns are alike, the gradient and the highlight running across the full width, so the
    // bar can be cut or stretched sideways without changing its look.
    c.FillAll(Paint::Linear({0, 0}, {0, 48}, Rgb(140, 255, 150), Rgb(20, 160, 60)));
    c.Fill(Path::Rectangle({0, 6}, {512, 14}), Paint::Solid({1, 1, 1, 0.25f}));
    return c.ToImage();
}

qv::Image Crystal() {
    Canvas c(64, 64);
    Path gem = Path::Polygon({{32, 4}, {56, 24}, {32, 60}, {8, 24}});
    c.Glow({32, 30}, 30, Rgb(120, 220, 255, 0.5f), 2.0f);
    c.Fill(gem, Paint::Linear({0, 4}, {0, 60}, Rgb(200, 250, 255), Rgb(40, 120, 230)));
    c.Outline(gem, 2, Paint::Solid(Rgb(240, 255, 255)));
    // Joins the two side corners at the gem's widest height, y 24, and so must move with them.
    c.Stroke({{8, 24}, {56, 24}}, 2, Paint::Solid(Rgb(240, 255, 255, 0.7f)));
    return c.ToImage();
}

qv::Image RacePanel() {
    Canvas c(400, 96);
    Path body = Path::Capsule({48, 48}, {352, 48}, 42);
    c.Fill(body, Paint::Linear({0, 0}, {0, 96}, Rgb(30, 50, 110, 0.9f), Rgb(12, 18, 50, 0.9f)));
    c.Outline(body, 4, Paint::Solid(Rgb(255, 200, 90)));
    return c.ToImage();
}

qv::Image NoImage() {
    Canvas c(70, 70);
    c.Fill(Path::Circle({35, 35}, 33), Paint::Solid(Rgb(60, 80, 130)));
    c.Fill(Path::Circle({35, 27}, 12), Paint::Solid(Rgb(200, 215, 240)));
    c.Fill(Path::Ellipse({35, 58}, 20, 13), Paint::Solid(Rgb(200, 215, 240)));
    return c.ToImage();
}

qv::Image BestBadge() {
    Canvas c(160, 160);
    Path::Contour star;
    for (int i = 0; i < 10; ++i) {
        // Starting at minus a quarter turn puts the first point at the top, since y grows
        // downwards: (80, 82 - 72) = (80, 10). Each step turns 36 degrees, and even points take
        // the outer radius, odd ones the inner.
        const float angle = static_cast<float>(i) * 3.14159265f / 5 - 3.14159265f / 2;
        const float r = i % 2 == 0 ? 72.0f : 32.0f;
        star.push_back({80 + r * std::cos(angle), 82 + r * std::sin(angle)});
    }
    c.Glow({80, 80}, 80, Rgb(255, 220, 90, 0.6f), 2.0f);
    c.Fill(Path::Polygon(star), Paint::Linear({0, 10}, {0, 150}, Rgb(255, 250, 190), Rgb(255, 160, 30)));
    c.Outline(Path::Polygon(star), 4, Paint::Solid(Rgb(255, 255, 230)));
    return c.ToImage();
}

qv::Image Dim() {
    Canvas c(8, 8);
    // One flat colour, so a picture of 8 by 8 pixels looks the same at any stretch.
    c.FillAll(Paint::Solid(Rgb(2, 4, 16, 0.7f)));
    return c.ToImage();
}

qv::Image Capsule(Color top, Color bottom, Color rim) {
    Canvas canvas(360, 120);
    // The radius is 50.4, so the end centres lie at 54.4 and 305.6 and the body runs from x 4 to
    // 356. The 4 pixels left on each side keep the rim from being cut off.
    const float r = 120 * 0.42f;
    Path body = Path::Capsule({r + 4, 60}, {360 - r - 4, 60}, r);
    canvas.Fill(body, Paint::Linear({0, 0}, {0, 120}, top, bottom));
    canvas.Outline(body, 4, Paint::Solid(rim));
    canvas.Glow({180, 36}, 144, 30, {1, 1, 1, 0.25f}, 2.0f);
    return canvas.ToImage();
}

// Drawn on a worker: the battle's pictures are not on the start screen.
void Register(const char* name, qv::Image (*draw)()) {
    // An id of 0 means that the name isn't registered yet; names already known are left alone, so
    // registering twice queues nothing twice. The function pointer is called later, which is why
    // the lambdas passed in can't capture anything.
    if (qv::Textures::IdOf(name) == 0) qv::Textures::CreateLater(name, draw);
}
}  // namespace

void RegisterBattleUiArt() {
    Register(BATTLE_PAUSE, PauseButton);
    Register(BATTLE_SHIELD, ShieldButton);
    Register(BATTLE_BOMB, BombButton);
    Register(BATTLE_HP_FRAME, HpFrame);
    Register(BATTLE_HP_FILL, HpFill);
    Register(BATTLE_CRYSTAL, Crystal);
    Register(BATTLE_RACE_PANEL, RacePanel);
    Register(BATTLE_NO_IMAGE, NoImage);
    Register(BATTLE_BEST_BADGE, BestBadge);
    Register(BATTLE_DIM, Dim);
    Register(BUTTON_GREEN, [] { return Capsule(Rgb(140, 240, 120), Rgb(30, 150, 60), Rgb(220, 255, 210)); });
    Register(BUTTON_RED, [] { return Capsule(Rgb(255, 130, 110), Rgb(190, 40, 40), Rgb(255, 220, 210)); });
    Register(BUTTON_VIOLET, [] { return Capsule(Rgb(200, 150, 255), Rgb(100, 50, 200), Rgb(240, 220, 255)); });
}

}  // namespace quelvar::content
