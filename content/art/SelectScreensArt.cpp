/*
 * Draws the pictures for ship selection, the item shop and the settings, and registers them as
 * textures. RegisterSelectScreensArt gives Register a name and a callable; if the name is new,
 * CachedImage supplies the picture and Textures::Create stores it before the call returns. Small
 * lambdas bind an argument where one function draws several variants, and the ship pictures come
 * from DrawShipPicture. RoundedBox and DrawCrystal are shared shapes, so a change to either shows
 * in several pictures.
 */
#include "content/art/SelectScreensArt.h"

#include <array>
#include <cmath>

#include "content/art/ArtColor.h"
#include "content/art/PlayerShipArt.h"
#include "content/procedural/CachedArt.h"
#include "content/procedural/Canvas.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"

namespace quelvar::content {
namespace {
using qv::Color;
using qv::Vector2;
using namespace qv::procedural;

// The ships of the table in id order (1, 2, ...): their pictures on the
// cards and in the middle of ship selection.
constexpr std::array<const char*, 6> SHIP_NAMES = {"Phoenix", "Corsair", "Shogun", "Striker", "Trinity", "Mirage"};

constexpr float PI = 3.14159265f;

// Builds a box from its top left (x0, y0) to its bottom right (x1, y1) with corners of radius r.
// The result has 28 points, seven per corner; the straight sides are simply the lines from one
// corner's last point to the next one's first. Keep r at or below half the shorter side, or the
// corner centres pass each other and the outline crosses itself.
Path RoundedBox(float x0, float y0, float x1, float y1, float r) {
    Path::Contour points;
    // Clockwise from the top right, in step with the angles below: corner 0 sweeps from -90 to 0
    // degrees, corner 1 from 0 to 90. Another order would attach arcs to the wrong corners.
    const std::array<Vector2, 4> centres = {Vector2{x1 - r, y0 + r}, Vector2{x1 - r, y1 - r}, Vector2{x0 + r, y1 - r},
                                            Vector2{x0 + r, y0 + r}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= 6; ++step) {
            // Example: corner 1, step 3 gives -90 + 90 + 45 = 45 degrees, the middle of the bottom
            // right arc, since y grows downward.
            const float a = (-90.0f + 90.0f * corner + 15.0f * step) * PI / 180.0f;
            points.push_back({centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
        }
    }
    return Path::Polygon(points);
}

// A hangar deck under the stars: the backdrop of the large ship picture.
qv::Image HangarBackdrop() {
    const int w = 576, h = 456;
    Canvas canvas(w, h);
    canvas.FillAll(Paint::Linear({0, 0}, {0, static_cast<float>(h)}, Rgb(4, 10, 32), Rgb(18, 30, 70)));
    // The fixed seed makes the sky the same on every drawing.
    qv::RandomStream random(11);
    for (int i = 0; i < 140; ++i) {
        // Stars stop at 70% of the height, about y = 319, and so stay above the deck, whose upper
        // edge lies at 0.77 of the height, about 351.
        Vector2 p{random.Range(0.0f, static_cast<float>(w)), random.Range(0.0f, h * 0.7f)};
        const float light = random.Range(0.4f, 1.0f);
        canvas.Fill(Path::Circle(p, random.Range(0.4f, 1.2f)), Paint::Solid({light, light, 1.0f, 1.0f}));
    }
    // The glow behind the ship is laid down before the deck, so the deck's rim stays sharp on top
    // of it.
    canvas.Glow({w * 0.5f, h * 0.45f}, w * 0.45f, h * 0.35f, Rgb(60, 140, 255, 0.35f), 1.6f);
    // The deck: a lit ellipse the ship hovers over, with converging lines.
    canvas.Fill(Path::Ellipse({w * 0.5f, h * 0.86f}, w * 0.42f, h * 0.09f),
                Paint::Radial({w * 0.5f, h * 0.86f}, w * 0.42f, Rgb(70, 170, 255, 0.55f), Rgb(20, 40, 90, 0.2f)));
    canvas.Outline(Path::Ellipse({w * 0.5f, h * 0.86f}, w * 0.42f, h * 0.09f), 3, Paint::Solid(Rgb(120, 220, 255, 0.8f)));
    for (int i = -4; i <= 4; ++i) {
        // Nine lines fan out from the middle: neighbours are 30 units apart at the top and 70 at
        // the bottom, which gives the perspective. For i = 4 the line runs from x = 408 to x =
        // 568, still inside the width of 576; a wider step would push the outer lines off the
        // picture.
        canvas.Stroke({{w * 0.5f + i * 30.0f, h * 0.80f}, {w * 0.5f + i * 70.0f, static_cast<float>(h)}}, 2,
                      Paint::Solid(Rgb(90, 190, 255, 0.35f)));
    }
    return canvas.ToImage();
}

qv::Image ShipCard() {
    const int w = 260, h = 340;
    Canvas canvas(w, h);
    // The 6-unit margin keeps the 5-unit outline from being cut off at the picture's edge. The
    // thinner second frame sits 10 units further in.
    const Path box = RoundedBox(6, 6, w - 6.0f, h - 6.0f, 22);
    canvas.Fill(box, Paint::Linear({0, 0}, {0, static_cast<float>(h)}, Rgb(28, 52, 110, 0.95f), Rgb(8, 14, 40, 0.95f)));
    canvas.Glow({w * 0.5f, h * 0.38f}, w * 0.42f, Rgb(80, 180, 255, 0.35f), 1.8f);
    canvas.Outline(box, 5, Paint::Solid(Rgb(100, 200, 255)));
    canvas.Outline(RoundedBox(16, 16, w - 16.0f, h - 16.0f, 14), 2, Paint::Solid(Rgb(60, 130, 220, 0.7f)));
    return canvas.ToImage();
}

qv::Image CardButton() {
    const int w = 200, h = 64;
    Canvas canvas(w, h);
    // Taken from the height: 64 gives a radius of 26.88. The capsule's centres sit r + 4 from the
    // sides, so the shape stops 4 units short of each edge and leaves room for the outline.
    const float r = h * 0.42f;
    Path body = Path::Capsule({r + 4, h * 0.5f}, {w - r - 4, h * 0.5f}, r);
    canvas.Fill(body, Paint::Linear({0, 0}, {0, static_cast<float>(h)}, Rgb(255, 190, 70), Rgb(230, 90, 20)));
    canvas.Outline(body, 3, Paint::Solid(Rgb(255, 240, 190)));
    // A faint white shine over the upper part, painted last so that it also lies on the orange
    // fill.
    canvas.Glow({w * 0.5f, h * 0.3f}, w * 0.4f, h * 0.25f, {1, 1, 1, 0.25f}, 2.0f);
    return canvas.ToImage();
}

// A crystal: the game's second currency.
void DrawCrystal(Canvas& canvas, Vector2 c, float size) {
    // Size is half the gem's height; it reaches 0.62 of size to each side, and its widest line
    // lies a quarter of size above the centre. With size 52 at (100, 84) it spans y = 32 to 136
    // and x of about 68 to 132.
    const Path gem = Path::Polygon({{c.x, c.y - size}, {c.x + size * 0.62f, c.y - size * 0.25f},
                                    {c.x, c.y + size}, {c.x - size * 0.62f, c.y - size * 0.25f}});
    // The glow reaches 1.4 times size, beyond the gem's tips, so leave more room around a crystal
    // than its size alone suggests.
    canvas.Glow(c, size * 1.4f, Rgb(120, 230, 255, 0.5f), 2.0f);
    canvas.Fill(gem, Paint::Linear({c.x - size, c.y - size}, {c.x + size, c.y + size}, Rgb(200, 250, 255), Rgb(40, 140, 230)));
    // The minimum keeps small crystals legible: size 18 would give 1.44 and is raised to 1.5,
    // while size 52 gives 4.16. The facet line below works the same way with a floor of 1.
    canvas.Outline(gem, std::max(1.5f, size * 0.08f), Paint::Solid(Rgb(235, 255, 255)));
    canvas.Stroke({{c.x - size * 0.62f, c.y - size * 0.25f}, {c.x + size * 0.62f, c.y - size * 0.25f}},
                  std::max(1.0f, size * 0.05f), Paint::Solid(Rgb(235, 255, 255, 0.8f)));
}

// One large crystal with two of half its size, placed evenly about x = 100.
qv::Image ShopPicture() {
    Canvas canvas(200, 200);
    canvas.Glow({100, 100}, 90, Rgb(255, 200, 90, 0.35f), 1.6f);
    DrawCrystal(canvas, {100, 84}, 52);
    DrawCrystal(canvas, {48, 140}, 26);
    DrawCrystal(canvas, {152, 140}, 26);
    return canvas.ToImage();
}

// Two glows on one centre: the wide one fades out at the picture's edge, the smaller one brightens
// the middle.
qv::Image LightBeam() {
    Canvas canvas(256, 256);
    canvas.Glow({128, 128}, 128, Rgb(120, 200, 255, 0.6f), 1.4f);
    canvas.Glow({128, 128}, 50, Rgb(220, 245, 255, 0.5f), 2.0f);
    return canvas.ToImage();
}

qv::Image ItemCell(bool bought) {
    // A bought cell is 5 units lower than an open one, so the two textures are not the same size
    // and a layout that swaps them has to allow for it.
    const int w = 360, h = bought ? 95 : 100;
    Canvas canvas(w, h);
    const Path box = RoundedBox(4, 4, w - 4.0f, h - 4.0f, 18);
    if (bought) {
        canvas.Fill(box, Paint::Linear({0, 0}, {0, static_cast<float>(h)}, Rgb(255, 200, 90, 0.95f), Rgb(200, 90, 20, 0.95f)));
        canvas.Outline(box, 4, Paint::Solid(Rgb(255, 245, 200)));
    } else {
        canvas.Fill(box, Paint::Linear({0, 0}, {0, static_cast<float>(h)}, Rgb(26, 46, 100, 0.92f), Rgb(10, 18, 46, 0.92f)));
        canvas.Outline(box, 4, Paint::Solid(Rgb(90, 190, 255)));
    }
    return canvas.ToImage();
}

// The ten support items, each a simple emblem in a disc of its own colour.
qv::Image ItemIconImage(int index) {
    const int s = 96;
    const float c = s * 0.5f;
    Canvas canvas(s, s);
    // In the same order as the cases below; a new item needs an entry in both.
    const std::array<Color, 10> tints = {Rgb(120, 200, 255), Rgb(255, 120, 90), Rgb(255, 160, 60), Rgb(90, 220, 255),
                                         Rgb(120, 255, 140), Rgb(170, 190, 255), Rgb(230, 150, 255), Rgb(255, 110, 150),
                                         Rgb(255, 230, 110), Rgb(255, 215, 90)};
    // The modulo keeps the lookup inside the table for any index; the switch meets other values
    // with its default, the star.
    const Color tint = tints[static_cast<std::size_t>(index) % tints.size()];
    // The gradient's centre is shifted up and left of the disc's, which makes the disc look lit
    // from that side.
    canvas.Fill(Path::Circle({c, c}, 44), Paint::Radial({c - 10, c - 12}, 56, tint, Rgb(10, 20, 50)));
    canvas.Outline(Path::Circle({c, c}, 44), 3, Paint::Solid(Rgb(235, 250, 255)));
    const Paint white = Paint::Solid(Rgb(255, 255, 255));
    switch (index) {
        case 0:  // bullet drop: three bolts
            // Centres at x = 32, 48 and 64; with a radius of 5 that leaves 6 units between the
            // bolts.
            for (int i = -1; i <= 1; ++i) canvas.Fill(Path::Capsule({c + i * 16.0f, c - 18}, {c + i * 16.0f, c + 14}, 5), white);
            break;
        case 1:  // full weapon: an arrow up
            canvas.Fill(Path::Polygon({{c, c - 28}, {c + 22, c}, {c + 8, c}, {c + 8, c + 26}, {c - 8, c + 26}, {c - 8, c}, {c - 22, c}}), white);
            break;
        case 2:  // bomb
            // The bomb's body is dark instead of white, so that the white fuse and the yellow
            // spark stand out from it.
            canvas.Fill(Path::Circle({c, c + 6}, 20), Paint::Solid(Rgb(30, 30, 40)));
            canvas.Stroke({{c + 10, c - 12}, {c + 18, c - 24}}, 4, white);
            canvas.Glow({c + 20, c - 26}, 8, Rgb(255, 230, 120), 1.5f);
            break;
        case 3:  // shield
            canvas.Fill(Path::Polygon({{c, c - 26}, {c + 22, c - 16}, {c + 18, c + 10}, {c, c + 26}, {c - 18, c + 10}, {c - 22, c - 16}}), white);
            break;
        case 4:  // hit-point drop: a cross
            canvas.Fill(Path::Rectangle({c - 8, c - 24}, {c + 8, c + 24}), white);
            canvas.Fill(Path::Rectangle({c - 24, c - 8}, {c + 24, c + 8}), white);
            break;
        case 5:  // escort ship: a small delta
            canvas.Fill(Path::Polygon({{c, c - 26}, {c + 22, c + 20}, {c, c + 10}, {c - 22, c + 20}}), white);
            break;
        case 6:  // satellites: an orbit with two moons
            // The moons' centres lie exactly on the orbit, 22 units from the middle, and they are
            // painted after it so the line does not cross them.
            canvas.Outline(Path::Circle({c, c}, 22), 3, white);
            canvas.Fill(Path::Circle({c + 22, c}, 7), white);
            canvas.Fill(Path::Circle({c - 22, c}, 7), white);
            break;
        case 7:  // extra life: a heart
            // Two discs and a triangle under them. The triangle's upper corners, 21 units out,
            // fall just inside the discs, which reach about 21.3 at that height, so the three
            // shapes merge without notches.
            canvas.Fill(Path::Circle({c - 10, c - 6}, 12), white);
            canvas.Fill(Path::Circle({c + 10, c - 6}, 12), white);
            canvas.Fill(Path::Polygon({{c - 21, c - 2}, {c + 21, c - 2}, {c, c + 24}}), white);
            break;
        case 8:  // wave skip: a double chevron
            // The fourth point is the notch that turns the triangle into a chevron; the second
            // chevron is the same shape moved 22 units to the right.
            canvas.Fill(Path::Polygon({{c - 22, c - 20}, {c - 2, c}, {c - 22, c + 20}, {c - 14, c}}), white);
            canvas.Fill(Path::Polygon({{c + 0, c - 20}, {c + 20, c}, {c + 0, c + 20}, {c + 8, c}}), white);
            break;
        // Index 9 lands here, as does any value without a case of its own.
        default:  // all items: a star
        {
            Path::Contour star;
            for (int k = 0; k < 10; ++k) {
                // Ten points 36 degrees apart, starting straight up. Even ones lie at radius 28
                // and odd ones at 12: k = 0 gives (48, 20), k = 1 about (55, 38).
                const float a = (-90.0f + 36.0f * k) * PI / 180.0f;
                const float r = k % 2 == 0 ? 28.0f : 12.0f;
                star.push_back({c + r * std::cos(a), c + r * std::sin(a)});
            }
            canvas.Fill(Path::Polygon(star), white);
            break;
        }
    }
    return canvas.ToImage();
}

// The shop's crystal again at size 18, small enough for both line widths to be at their minimum.
qv::Image CrystalIcon() {
    Canvas canvas(48, 48);
    DrawCrystal(canvas, {24, 24}, 18);
    return canvas.ToImage();
}

// The tick is one bent stroke, short arm first, over a plain green disc.
qv::Image Tick() {
    Canvas canvas(64, 64);
    canvas.Fill(Path::Circle({32, 32}, 28), Paint::Solid(Rgb(60, 200, 110)));
    canvas.Stroke({{18, 33}, {28, 44}, {47, 22}}, 7, Paint::Solid(Rgb(255, 255, 255)));
    return canvas.ToImage();
}

qv::Image Switch(bool on) {
    const int w = 128, h = 60;
    Canvas canvas(w, h);
    // With a height of 60, r is 27. The track's centres are then x = 30 and x = 98, and the knob
    // takes one of the same two, so it always sits concentric with the track's round end. Both
    // states have the same size and can be swapped in place.
    const float r = h * 0.45f;
    Path body = Path::Capsule({r + 3, h * 0.5f}, {w - r - 3, h * 0.5f}, r);
    canvas.Fill(body, Paint::Solid(on ? Rgb(50, 190, 110) : Rgb(70, 74, 96)));
    canvas.Outline(body, 3, Paint::Solid(on ? Rgb(190, 255, 210) : Rgb(140, 145, 165)));
    const float knobX = on ? w - r - 3 : r + 3;
    // The knob is 5 units smaller than the track's end, so a band of the state's colour stays
    // visible around it.
    canvas.Fill(Path::Circle({knobX, h * 0.5f}, r - 5), Paint::Radial({knobX - 5, h * 0.4f}, r, Rgb(255, 255, 255), Rgb(190, 200, 215)));
    return canvas.ToImage();
}

qv::Image LanguageButton() {
    const int w = 150, h = 70;
    Canvas canvas(w, h);
    const Path box = RoundedBox(3, 3, w - 3.0f, h - 3.0f, 14);
    canvas.Fill(box, Paint::Linear({0, 0}, {0, static_cast<float>(h)}, Rgb(40, 70, 140), Rgb(14, 26, 64)));
    canvas.Outline(box, 3, Paint::Solid(Rgb(90, 170, 240)));
    return canvas.ToImage();
}

// The marker is 14 units larger than LanguageButton in both directions. Centred on the button, its
// frame runs 6 units outside the button's own edge. It has no fill, only a faint glow, so a button
// underneath would still show.
qv::Image LanguageMarker() {
    const int w = 164, h = 84;
    Canvas canvas(w, h);
    const Path box = RoundedBox(4, 4, w - 4.0f, h - 4.0f, 18);
    canvas.Outline(box, 6, Paint::Solid(Rgb(255, 200, 80)));
    canvas.Glow({w * 0.5f, h * 0.5f}, w * 0.5f, h * 0.5f, Rgb(255, 200, 80, 0.25f), 1.5f);
    return canvas.ToImage();
}

// The cross is two strokes of equal length through the disc's centre (40, 40).
qv::Image ExitButton() {
    Canvas canvas(80, 80);
    canvas.Fill(Path::Circle({40, 40}, 34), Paint::Radial({34, 30}, 44, Rgb(240, 90, 90), Rgb(120, 20, 30)));
    canvas.Outline(Path::Circle({40, 40}, 34), 4, Paint::Solid(Rgb(255, 210, 210)));
    canvas.Stroke({{26, 26}, {54, 54}}, 7, Paint::Solid(Rgb(255, 255, 255)));
    canvas.Stroke({{54, 26}, {26, 54}}, 7, Paint::Solid(Rgb(255, 255, 255)));
    return canvas.ToImage();
}

// The same capsule construction as CardButton, wider, in blue and without the shine.
qv::Image ShopButton() {
    const int w = 220, h = 70;
    Canvas canvas(w, h);
    const float r = h * 0.42f;
    Path body = Path::Capsule({r + 4, h * 0.5f}, {w - r - 4, h * 0.5f}, r);
    canvas.Fill(body, Paint::Linear({0, 0}, {0, static_cast<float>(h)}, Rgb(90, 200, 255), Rgb(30, 90, 200)));
    canvas.Outline(body, 3, Paint::Solid(Rgb(210, 245, 255)));
    return canvas.ToImage();
}

qv::Image SettingsPanel() {
    const int w = 360, h = 560;
    Canvas canvas(w, h);
    const Path box = RoundedBox(6, 6, w - 6.0f, h - 6.0f, 28);
    // Slightly transparent, so a little of what lies behind the panel shows through.
    canvas.Fill(box, Paint::Linear({0, 0}, {0, static_cast<float>(h)}, Rgb(22, 40, 90, 0.94f), Rgb(8, 14, 40, 0.94f)));
    canvas.Outline(box, 5, Paint::Solid(Rgb(90, 190, 255)));
    return canvas.ToImage();
}

// The promoted games: a planet, a comet and a ringed moon.
qv::Image PromoIconImage(int which) {
    // The argument must be 0, 1 or 2: it indexes the colour table directly, with no wrap as in
    // ItemIconImage.
    Canvas canvas(112, 112);
    const Path box = RoundedBox(4, 4, 108, 108, 22);
    const std::array<Color, 3> tops = {Rgb(255, 170, 80), Rgb(120, 255, 190), Rgb(200, 140, 255)};
    canvas.Fill(box, Paint::Linear({0, 0}, {0, 112}, tops[static_cast<std::size_t>(which)], Rgb(20, 20, 50)));
    canvas.Outline(box, 3, Paint::Solid(Rgb(240, 240, 255)));
    if (which == 0) {
        canvas.Fill(Path::Circle({56, 58}, 28), Paint::Radial({46, 48}, 36, Rgb(255, 230, 160), Rgb(200, 90, 30)));
    } else if (which == 1) {
        // The tail ends at (70, 42), inside the head's disc, which is painted next and hides the
        // joint.
        canvas.Stroke({{20, 90}, {70, 42}}, 10, Paint::Solid(Rgb(200, 255, 230, 0.6f)));
        canvas.Fill(Path::Circle({74, 38}, 14), Paint::Solid(Rgb(240, 255, 250)));
    } else {
        canvas.Fill(Path::Circle({56, 56}, 22), Paint::Radial({50, 48}, 30, Rgb(240, 220, 255), Rgb(120, 60, 200)));
        // The whole ring is drawn over the moon, tilted by 15 degrees, so it crosses the moon's
        // face on both its near and its far side.
        canvas.Outline(Path::Ellipse({56, 58}, 42, 10, -15), 4, Paint::Solid(Rgb(255, 255, 255, 0.85f)));
    }
    return canvas.ToImage();
}

// The drawing function is handed to CachedImage within this call and Create receives a finished
// image, so the work happens here and not in a later job. A name that is already registered costs
// only the lookup.
void Register(const std::string& name, const std::function<qv::Image()>& draw) {
    if (qv::Textures::Find(name) == nullptr) qv::Textures::Create(name, CachedImage(name, draw));
}
}  // namespace

// Indices count from 0, and icons are registered for 0 to 9; the number also picks the emblem in
// ItemIconImage.
std::string ItemIcon(int purchaseIndex) { return "Icon_Item_" + std::to_string(purchaseIndex); }
std::string PromoIcon(const std::string& game) { return "UITexture/Setting/Promo_" + game; }

void RegisterSelectScreensArt() {
    Register("UITexture/SelectShip/Phone/BG_SelectShip", HangarBackdrop);
    Register("UITexture/SelectShip/Phone/Shop", ShopPicture);
    Register(SELECT_SHIP_CARD, ShipCard);
    Register(SELECT_SHIP_LIGHT, LightBeam);
    Register(SELECT_SHIP_CARD_BUTTON, CardButton);
    for (std::size_t i = 0; i < SHIP_NAMES.size(); ++i) {
        // Ids count from 1 while the array counts from 0: the first ship gets the names ending in
        // "1". Reordering SHIP_NAMES would therefore give ids to other ships.
        const std::string id = std::to_string(i + 1);
        const std::string name = SHIP_NAMES[i];
        // Two sizes of one ship, each drawn at its own resolution: 150 pixels here and 300 for the
        // plain id. The name must exist in PlayerShipArt's table, since an unknown one yields an
        // empty image.
        Register("UITexture/SelectShip/Phone/Ship_SelectShip_" + id, [name] { return DrawShipPicture(name, 150); });
        Register("UITexture/SelectShip/Phone/" + id, [name] { return DrawShipPicture(name, 300); });
    }
    Register(ITEM_CELL, [] { return ItemCell(false); });
    Register(ITEM_CELL_BOUGHT, [] { return ItemCell(true); });
    for (int i = 0; i < 10; ++i) Register(ItemIcon(i), [i] { return ItemIconImage(i); });
    Register(ITEM_CRYSTAL_ICON, CrystalIcon);
    Register(ITEM_TICK, Tick);
    Register(BUTTON_SHOP_SMALL, ShopButton);
    Register(SWITCH_ON, [] { return Switch(true); });
    Register(SWITCH_OFF, [] { return Switch(false); });
    Register(BUTTON_LANGUAGE, LanguageButton);
    Register(LANGUAGE_MARKER, LanguageMarker);
    Register(BUTTON_EXIT, ExitButton);
    Register(SETTINGS_PANEL, SettingsPanel);
    // The position decides the picture: the first name gets the planet, the second the comet, the
    // third the ringed moon. The name itself only enters the texture path.
    const std::array<const char*, 3> promos = {"Lumenix", "Halvane", "ZorbitGame"};
    for (int i = 0; i < 3; ++i) Register(PromoIcon(promos[static_cast<std::size_t>(i)]), [i] { return PromoIconImage(i); });
}

}  // namespace quelvar::content
