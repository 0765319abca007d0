/*
 * Draws the menu shell's pictures in code and registers each as a texture under its resource path.
 * RegisterMenuShellArt pairs a name with a drawing function; Register skips names that already
 * have an id and otherwise queues a job that asks CachedImage for the picture. The drawing
 * functions take no arguments, share no state and build their own Canvas, so they do not depend on
 * each other or on the order of registration. Within a picture the order does matter: later calls
 * paint over earlier ones.
 */
#include "content/art/MenuShellArt.h"

#include <cmath>

#include "content/art/ArtColor.h"
#include "content/procedural/CachedArt.h"
#include "content/procedural/Canvas.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"

namespace quelvar::content {
namespace {
using qv::Color;
using qv::Vector2;
using namespace qv::procedural;

// Angles below are in radians. Because y grows downward on the canvas, a growing angle turns
// clockwise in the picture.
constexpr float PI = 3.14159265f;

// A bar of glass across the top: dark blue, a bright rim on its lower edge
// and a bevelled notch in the middle.
qv::Image TopBar() {
    Canvas canvas(768, 136);
    // The lower edge runs at y = 96 and drops to 126 between x = 278 and x = 490, with bevels 30
    // across and 30 down. The points mirror about x = 384, half the width (248 + 520 = 768). The
    // 10 rows left under the notch give the rim room.
    Path body = Path::Polygon({{0, 0}, {768, 0}, {768, 96}, {520, 96}, {490, 126}, {278, 126}, {248, 96}, {0, 96}});
    canvas.Fill(body, Paint::Linear({0, 0}, {0, 126}, Rgb(18, 40, 96, 0.96f), Rgb(6, 14, 40, 0.96f)));
    // Repeats the body's lower points as an open line, so only that edge is lit and not the sides
    // or the top. Move these points together with the polygon's.
    canvas.Stroke({{0, 96}, {248, 96}, {278, 126}, {490, 126}, {520, 96}, {768, 96}}, 4,
                  Paint::Solid(Rgb(110, 210, 255)));
    canvas.Glow({384, 110}, 200, 16, Rgb(90, 200, 255, 0.35f), 1.8f);
    return canvas.ToImage();
}

// The dark capsule behind a counter's number.
qv::Image Counter() {
    Canvas canvas(240, 64);
    // Ends at x = 6 and x = 234 (32 - 26 and 208 + 26), which leaves 6 units on each side for the
    // outline.
    Path body = Path::Capsule({32, 32}, {208, 32}, 26);
    canvas.Fill(body, Paint::Solid(Rgb(4, 10, 30, 0.85f)));
    canvas.Outline(body, 3, Paint::Solid(Rgb(70, 150, 220)));
    return canvas.ToImage();
}

// Glow, filled gem, facet line, then outline: the outline comes last so that it covers the ends of
// the facet line at the gem's side corners.
qv::Image CrystalIcon() {
    Canvas canvas(64, 64);
    Path gem = Path::Polygon({{32, 4}, {56, 24}, {32, 60}, {8, 24}});
    canvas.Glow({32, 30}, 30, Rgb(90, 220, 255, 0.5f), 2.0f);
    canvas.Fill(gem, Paint::Linear({8, 4}, {56, 60}, Rgb(210, 250, 255), Rgb(30, 150, 255)));
    canvas.Stroke({{8, 24}, {56, 24}}, 2, Paint::Solid(Rgb(255, 255, 255, 0.8f)));
    canvas.Outline(gem, 2, Paint::Solid(Rgb(235, 255, 255)));
    return canvas.ToImage();
}

// A coin lit from the upper left: the gradient's centre (26, 24) sits off the disc's centre (32,
// 32).
qv::Image CashIcon() {
    Canvas canvas(64, 64);
    canvas.Glow({32, 32}, 30, Rgb(255, 210, 80, 0.45f), 2.0f);
    canvas.Fill(Path::Circle({32, 32}, 24), Paint::Radial({26, 24}, 30, Rgb(255, 240, 150), Rgb(220, 130, 20)));
    canvas.Outline(Path::Circle({32, 32}, 24), 3, Paint::Solid(Rgb(255, 250, 210)));
    // The emblem is a single closed outline with bars 4 units thick, 12 wide and 28 high, centred
    // on the coin. The points must stay in walking order around the shape, or its edges would
    // cross.
    canvas.Fill(Path::Polygon({{26, 18}, {38, 18}, {38, 22}, {30, 22}, {30, 30}, {38, 30}, {38, 46}, {26, 46},
                               {26, 42}, {34, 42}, {34, 34}, {26, 34}}),
                Paint::Solid(Rgb(140, 70, 10)));
    return canvas.ToImage();
}

// A round button with a gear.
qv::Image SettingButton() {
    Canvas canvas(96, 96);
    canvas.Fill(Path::Circle({48, 48}, 42), Paint::Radial({40, 36}, 50, Rgb(40, 140, 230), Rgb(10, 30, 70)));
    canvas.Outline(Path::Circle({48, 48}, 42), 4, Paint::Solid(Rgb(170, 230, 255)));
    // Eight teeth of four points each, 11.25 degrees between points.
    Path::Contour gear;
    for (int i = 0; i < 32; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / 32;
        // The integer division pairs the points: i = 0 and 1 lie at radius 28, 2 and 3 at 20, 4
        // and 5 at 28 again. That gives each tooth a flat top and each gap a flat bottom.
        const float r = (i / 2) % 2 == 0 ? 28.0f : 20.0f;
        gear.push_back({48 + r * std::cos(a), 48 + r * std::sin(a)});
    }
    canvas.Fill(Path::Polygon(gear), Paint::Solid(Rgb(235, 245, 255)));
    // A dark disc painted over the gear stands for the hole in its hub, so it has to follow the
    // gear's fill.
    canvas.Fill(Path::Circle({48, 48}, 9), Paint::Solid(Rgb(20, 60, 130)));
    return canvas.ToImage();
}

// The frame of a side button: a rounded hexagon with a glowing rim.
qv::Image SideFrame() {
    Canvas canvas(128, 128);
    Path::Contour hex;
    for (int i = 0; i < 6; ++i) {
        // Corners at 30, 90, 150 degrees and so on: one points straight up, one straight down, and
        // the left and right sides are vertical.
        const float a = PI / 6 + PI / 3 * static_cast<float>(i);
        hex.push_back({64 + 56 * std::cos(a), 64 + 56 * std::sin(a)});
    }
    Path frame = Path::Polygon(hex);
    canvas.Glow({64, 64}, 62, Rgb(80, 190, 255, 0.4f), 1.8f);
    canvas.Fill(frame, Paint::Radial({54, 44}, 70, Rgb(40, 110, 210), Rgb(8, 22, 64)));
    canvas.Outline(frame, 4, Paint::Solid(Rgb(150, 225, 255)));
    return canvas.ToImage();
}

// The flap is an open V from the two top corners down to the middle; the outline follows it and
// tidies its ends at those corners.
qv::Image MailIcon() {
    Canvas canvas(96, 96);
    canvas.Fill(Path::Rectangle({14, 26}, {82, 72}), Paint::Linear({0, 26}, {0, 72}, Rgb(250, 250, 255), Rgb(190, 210, 240)));
    canvas.Stroke({{14, 26}, {48, 54}, {82, 26}}, 4, Paint::Solid(Rgb(60, 110, 190)));
    canvas.Outline(Path::Rectangle({14, 26}, {82, 72}), 3, Paint::Solid(Rgb(60, 110, 190)));
    return canvas.ToImage();
}

// The lid is 4 units wider than the box on each side and overlaps its top by 2, so no gap shows.
// The ribbon comes after both and runs over them from y = 30 to 80; the two tilted ellipses of the
// bow mirror about x = 48.
qv::Image GiftIcon() {
    Canvas canvas(96, 96);
    canvas.Fill(Path::Rectangle({18, 40}, {78, 80}), Paint::Linear({0, 40}, {0, 80}, Rgb(255, 120, 120), Rgb(200, 40, 60)));
    canvas.Fill(Path::Rectangle({14, 30}, {82, 42}), Paint::Solid(Rgb(255, 150, 150)));
    canvas.Fill(Path::Rectangle({43, 30}, {53, 80}), Paint::Solid(Rgb(255, 220, 90)));
    canvas.Fill(Path::Ellipse({38, 24}, 11, 7, -20), Paint::Solid(Rgb(255, 220, 90)));
    canvas.Fill(Path::Ellipse({58, 24}, 11, 7, 20), Paint::Solid(Rgb(255, 220, 90)));
    return canvas.ToImage();
}

// A prize wheel of eight slices.
qv::Image SpinIcon() {
    Canvas canvas(96, 96);
    // Two colours alternate around the wheel. The slice count must stay even, or the last slice
    // and the first would share a colour where they meet.
    const Color slices[2] = {Rgb(255, 200, 60), Rgb(240, 90, 60)};
    for (int i = 0; i < 8; ++i) {
        const float a0 = 2 * PI * static_cast<float>(i) / 8, a1 = 2 * PI * static_cast<float>(i + 1) / 8;
        // The extra point halfway along the arc makes the slice follow the circle more closely. A
        // straight edge across 45 degrees would fall about 2.7 units short of radius 36; with the
        // extra point it is about 0.7, where the rim runs.
        canvas.Fill(Path::Polygon({{48, 48},
                                   {48 + 36 * std::cos(a0), 48 + 36 * std::sin(a0)},
                                   {48 + 36 * std::cos((a0 + a1) / 2), 48 + 36 * std::sin((a0 + a1) / 2)},
                                   {48 + 36 * std::cos(a1), 48 + 36 * std::sin(a1)}}),
                    Paint::Solid(slices[i % 2]));
    }
    canvas.Outline(Path::Circle({48, 48}, 36), 4, Paint::Solid(Rgb(255, 245, 210)));
    canvas.Fill(Path::Circle({48, 48}, 8), Paint::Solid(Rgb(255, 255, 255)));
    // The pointer's tip at y = 18 reaches past the wheel's top at y = 12, so it is drawn after the
    // rim.
    canvas.Fill(Path::Polygon({{40, 4}, {56, 4}, {48, 18}}), Paint::Solid(Rgb(255, 255, 255)));
    return canvas.ToImage();
}

// The exclamation mark is a bar ending at y = 36 and a dot starting at 39.5 (43 - 3.5); the gap
// between them keeps the two apart.
qv::Image NewBadge() {
    Canvas canvas(64, 64);
    canvas.Glow({32, 32}, 30, Rgb(255, 80, 80, 0.5f), 2.0f);
    canvas.Fill(Path::Circle({32, 32}, 20), Paint::Radial({28, 26}, 24, Rgb(255, 130, 110), Rgb(210, 20, 40)));
    canvas.Outline(Path::Circle({32, 32}, 20), 3, Paint::Solid(Rgb(255, 235, 225)));
    canvas.Fill(Path::Rectangle({29, 18}, {35, 36}), Paint::Solid(Rgb(255, 255, 255)));
    canvas.Fill(Path::Circle({32, 43}, 3.5f), Paint::Solid(Rgb(255, 255, 255)));
    return canvas.ToImage();
}

// A pilot's helmet in silhouette on deep blue.
qv::Image DefaultAvatar() {
    Canvas canvas(128, 128);
    canvas.Fill(Path::Circle({64, 64}, 60), Paint::Radial({64, 40}, 80, Rgb(40, 80, 150), Rgb(8, 16, 44)));
    canvas.Fill(Path::Ellipse({64, 58}, 30, 34), Paint::Linear({0, 24}, {0, 92}, Rgb(200, 225, 255), Rgb(90, 130, 200)));
    // The visor lies wholly inside the helmet's ellipse and is painted over it.
    canvas.Fill(Path::Ellipse({64, 60}, 20, 12), Paint::Linear({44, 48}, {84, 72}, Rgb(255, 200, 90), Rgb(200, 90, 30)));
    canvas.Fill(Path::Polygon({{24, 124}, {34, 96}, {94, 96}, {104, 124}}), Paint::Solid(Rgb(90, 130, 200)));
    return canvas.ToImage();
}

// The full-screen picture while a scene loads: deep space with a ship's
// silhouette climbing through a ring of light.
qv::Image LoadingPicture() {
    Canvas canvas(384, 512);
    canvas.FillAll(Paint::Linear({0, 0}, {0, 512}, Rgb(4, 8, 28), Rgb(30, 12, 58)));
    // A fixed seed gives the same sky on every drawing. Each star takes its numbers in the order
    // x, y, light, radius, so an added or moved call changes all the stars after it.
    qv::RandomStream random(11);
    for (int i = 0; i < 160; ++i) {
        const Vector2 p{random.Range(0.0f, 384.0f), random.Range(0.0f, 512.0f)};
        const float light = random.Range(0.4f, 1.0f);
        // Only red and green are dimmed while blue stays at full, so the faint stars look bluer
        // than the bright ones.
        canvas.Fill(Path::Circle(p, random.Range(0.4f, 1.3f)), Paint::Solid({light, light, 1.0f, 1.0f}));
    }
    canvas.Glow({192, 250}, 170, Rgb(70, 150, 255, 0.35f), 1.6f);
    canvas.Outline(Path::Circle({192, 250}, 110), 5, Paint::Solid(Rgb(120, 220, 255, 0.8f)));
    // Right half only; Symmetric mirrors it about x = 192. The first and last points lie on that
    // axis, so the halves join without a gap, and the wing tip at 262 gets its twin at 122.
    Path::Contour wing = {{192, 180}, {212, 240}, {262, 280}, {214, 286}, {192, 316}};
    canvas.Fill(Path::Symmetric(wing, 192), Paint::Linear({0, 180}, {0, 316}, Rgb(230, 245, 255), Rgb(80, 140, 230)));
    // The engine flame, narrow and tall, comes after the hull so that it also lights the tail,
    // which ends at y = 316.
    canvas.Glow({192, 330}, 14, 40, Rgb(255, 180, 80, 0.9f), 1.6f);
    return canvas.ToImage();
}

// Eight dots around a circle, fading one after the other.
qv::Image BusyIndicator() {
    Canvas canvas(96, 96);
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / 8;
        // Runs from 0.25 for the first dot to exactly 1 for the eighth; dividing by 7, the last
        // index, is what lets it reach full.
        const float alpha = 0.25f + 0.75f * static_cast<float>(i) / 7;
        canvas.Fill(Path::Circle({48 + 32 * std::cos(a), 48 + 32 * std::sin(a)}, 8),
                    Paint::Solid(Rgb(160, 230, 255, alpha)));
    }
    return canvas.ToImage();
}

// Read from the cache or drawn on the picture workers, like the menu art:
// the main thread goes on starting the game meanwhile.
void Register(const char* name, qv::Image (*draw)()) {
    // The job keeps the name as a bare pointer, so callers must pass strings that live as long as
    // the program, as the header's constants do. A plain function pointer accepts only drawings
    // that capture nothing.
    if (qv::Textures::IdOf(name) == 0) qv::Textures::CreateLater(name, [name, draw] { return CachedImage(name, draw); });
}
}  // namespace

// A new picture needs a name in the header, a drawing function and a line here.
void RegisterMenuShellArt() {
    Register(SHELL_TOP_BAR, TopBar);
    Register(SHELL_COUNTER, Counter);
    Register(SHELL_CRYSTAL, CrystalIcon);
    Register(SHELL_CASH, CashIcon);
    Register(SHELL_SETTING, SettingButton);
    Register(SHELL_SIDE_FRAME, SideFrame);
    Register(SHELL_MAIL, MailIcon);
    Register(SHELL_GIFT, GiftIcon);
    Register(SHELL_SPIN, SpinIcon);
    Register(SHELL_BADGE, NewBadge);
    Register(SHELL_DEFAULT_AVATAR, DefaultAvatar);
    Register(SHELL_LOADING, LoadingPicture);
    Register(SHELL_BUSY, BusyIndicator);
}

}  // namespace quelvar::content
