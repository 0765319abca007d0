/*
 * Draws the player's ships, the bolts and the pickups, and registers them as textures. Two tables,
 * Looks and Bolts, hold shapes, sizes and colours; ShipImage and BoltImage turn one row into a
 * picture, while each pickup has its own function. RegisterPlayerShipArt draws what is not
 * registered yet, at once and on the calling thread. DrawShipPicture uses the same ship table but
 * returns the image at a chosen size and registers nothing.
 */
#include "content/art/PlayerShipArt.h"

#include <cmath>
#include <utility>
#include <vector>

#include "content/art/ArtColor.h"
#include "content/procedural/Canvas.h"
#include "engine/render/Texture.h"

namespace quelvar::content {
namespace {
using qv::Color;
using qv::Vector2;
using namespace qv::procedural;

// One row of the ship table. The name completes the texture path and is the key DrawShipPicture
// searches by; light and dark are the hull's gradient from nose to tail.
struct ShipLook {
    const char* name;
    Path::Contour half;  // the right half, nose at the top (y down), mirrored about x = 64
    Color light, dark, rim, engine;
};

// The six silhouettes: a delta, a swept raider, a broad duelist, a heavy
// carrier, a three-pronged frame and a slim needle.
std::vector<ShipLook> Looks() {
    // Each half starts and ends on x = 64, the mirror axis, so the hull closes without a gap. A
    // new ship must keep to that and to the 128-unit grid.
    return {
        {"Phoenix", {{64, 6}, {78, 48}, {118, 92}, {112, 104}, {78, 94}, {72, 116}, {64, 110}},
         Rgb(150, 220, 255), Rgb(30, 90, 190), Rgb(220, 245, 255), Rgb(120, 220, 255)},
        {"Corsair", {{64, 4}, {72, 40}, {122, 70}, {124, 84}, {86, 84}, {80, 108}, {64, 100}},
         Rgb(130, 255, 220), Rgb(20, 110, 120), Rgb(210, 255, 245), Rgb(90, 255, 200)},
        {"Shogun", {{64, 10}, {84, 30}, {90, 62}, {122, 78}, {120, 100}, {90, 104}, {76, 120}, {64, 114}},
         Rgb(255, 210, 150), Rgb(150, 60, 40), Rgb(255, 240, 210), Rgb(255, 170, 80)},
        {"Striker", {{64, 8}, {80, 24}, {82, 56}, {112, 60}, {116, 106}, {96, 112}, {84, 100}, {64, 108}},
         Rgb(190, 200, 255), Rgb(60, 60, 150), Rgb(230, 235, 255), Rgb(150, 170, 255)},
        {"Trinity", {{64, 2}, {70, 50}, {92, 34}, {98, 8}, {104, 40}, {100, 84}, {80, 106}, {64, 98}},
         Rgb(240, 170, 255), Rgb(100, 40, 150), Rgb(250, 225, 255), Rgb(230, 140, 255)},
        {"Mirage", {{64, 2}, {70, 36}, {74, 80}, {110, 110}, {100, 118}, {72, 104}, {64, 122}},
         Rgb(200, 255, 255), Rgb(50, 130, 170), Rgb(235, 255, 255), Rgb(170, 255, 255)},
    };
}

// Drawn on a 128-unit grid; `pixels` sets the picture's size (the battle's
// sprite is 128, the menus' large pictures bigger), so every size is sharp.
qv::Image ShipImage(const ShipLook& look, int pixels = 128) {
    // Every position and length below is multiplied by s; only colours and the glows' last
    // argument are not. At 300 pixels s is about 2.34, and the middle at 64 lands on 150.
    const float s = static_cast<float>(pixels) / 128.0f;
    auto at = [s](Vector2 p) { return Vector2{p.x * s, p.y * s}; };
    Path::Contour half;
    for (Vector2 p : look.half) half.push_back(at(p));
    Canvas canvas(pixels, pixels);
    const Path hull = Path::Symmetric(half, 64 * s);
    // The engine's glow goes under the hull, so it shows around the tail and not on top of it.
    canvas.Glow(at({64, 112}), 26 * s, 14 * s, {look.engine.r, look.engine.g, look.engine.b, 0.8f}, 1.6f);
    canvas.Fill(hull, Paint::Linear({0, 0}, {0, 128 * s}, look.light, look.dark));
    canvas.Outline(hull, 3 * s, Paint::Solid(look.rim));
    // The canopy, the same on every ship so the player finds their own at once.
    canvas.Fill(Path::Ellipse(at({64, 46}), 7 * s, 14 * s),
                Paint::Linear({0, 32 * s}, {0, 60 * s}, Rgb(255, 255, 255), Rgb(90, 200, 255)));
    // A soft highlight on the canopy, 2 units above its centre; it must come after the canopy's
    // fill.
    canvas.Glow(at({64, 44}), 10 * s, {1, 1, 1, 0.6f}, 2.0f);
    return canvas.ToImage();
}

// Width is measured across the flight and height along it, so height is the longer side in the
// table.
struct BoltLook {
    const char* prefab;
    Color core, glow;
    int width, height;
};

std::vector<BoltLook> Bolts() {
    return {
        {"BlueLineBullet", Rgb(220, 245, 255), Rgb(60, 160, 255), 20, 56},
        {"GreenLineBullet", Rgb(230, 255, 220), Rgb(80, 230, 120), 20, 52},
        {"RedLineBullet", Rgb(255, 235, 230), Rgb(255, 90, 120), 18, 50},
        {"HeavyLineBullet", Rgb(255, 250, 220), Rgb(255, 200, 60), 32, 64},
        {"GoldLineBullet", Rgb(255, 250, 210), Rgb(255, 210, 80), 20, 56},
        {"BurstLineBullet", Rgb(255, 240, 255), Rgb(230, 110, 255), 24, 40},
        {"VioletLineBullet", Rgb(245, 230, 255), Rgb(170, 110, 255), 16, 48},
        {"CrimsonLineBullet", Rgb(255, 230, 220), Rgb(255, 110, 60), 18, 54},
        {"TrinitySkillBullet", Rgb(255, 255, 255), Rgb(150, 255, 240), 26, 60},
    };
}

// Bolts point along +x: a bullet turns its picture to its flight angle.
qv::Image BoltImage(const BoltLook& look) {
    // The sides are swapped to lay the bolt along x: a 20 by 56 look gives a picture 56 wide and
    // 20 high.
    Canvas canvas(look.height, look.width);
    const float w = static_cast<float>(look.width), h = static_cast<float>(look.height);
    canvas.Glow({h / 2, w / 2}, h / 2, w / 2, look.glow, 1.4f);
    // For 20 by 56 the capsule runs from (6, 10) to (50, 10) with radius 4, so the core fills x =
    // 2 to 54 and the glow shows around it. The inset comes from the width at both ends, so height
    // must stay above 0.6 times the width.
    canvas.Fill(Path::Capsule({w * 0.3f, w / 2}, {h - w * 0.3f, w / 2}, w * 0.2f), Paint::Solid(look.core));
    return canvas.ToImage();
}

qv::Image WeaponPickup() {
    Canvas canvas(64, 64);
    canvas.Glow({32, 32}, 32, Rgb(255, 210, 80, 0.7f), 1.8f);
    canvas.Fill(Path::Circle({32, 32}, 20), Paint::Radial({26, 24}, 26, Rgb(255, 240, 170), Rgb(220, 120, 20)));
    // An upward arrow as one outline: a head 16 wide from y = 14 to 34 and a shaft 4 wide down to
    // y = 50, both centred on x = 32.
    canvas.Fill(Path::Polygon({{32, 14}, {40, 34}, {34, 34}, {34, 50}, {30, 50}, {30, 34}, {24, 34}}),
                Paint::Solid(Rgb(120, 40, 0)));
    return canvas.ToImage();
}

// Fully opaque gem over a glow that shows only around it; the outline comes last to keep the edge
// crisp.
qv::Image CrystalPickup() {
    Canvas canvas(48, 48);
    const Path gem = Path::Polygon({{24, 4}, {42, 18}, {24, 44}, {6, 18}});
    canvas.Glow({24, 22}, 24, Rgb(120, 220, 255, 0.7f), 1.8f);
    canvas.Fill(gem, Paint::Linear({0, 4}, {0, 44}, Rgb(210, 250, 255), Rgb(40, 130, 240)));
    canvas.Outline(gem, 2, Paint::Solid(Rgb(240, 255, 255)));
    return canvas.ToImage();
}

qv::Image RepairPickup() {
    Canvas canvas(64, 64);
    canvas.Glow({32, 32}, 32, Rgb(120, 255, 140, 0.7f), 1.8f);
    canvas.Fill(Path::Circle({32, 32}, 20), Paint::Radial({26, 24}, 26, Rgb(220, 255, 220), Rgb(30, 160, 60)));
    // Two bars, 8 by 28, cross at the disc's centre (32, 32). Their ends lie 14 units out, inside
    // the radius of 20.
    canvas.Fill(Path::Rectangle({28, 18}, {36, 46}), Paint::Solid({1, 1, 1, 1}));
    canvas.Fill(Path::Rectangle({18, 28}, {46, 36}), Paint::Solid({1, 1, 1, 1}));
    return canvas.ToImage();
}

// A white glow with no filled shape, so it has no hard edge; its radius of 16 just reaches the
// picture's sides.
qv::Image Spark() {
    Canvas canvas(32, 32);
    canvas.Glow({16, 16}, 16, {1, 1, 1, 1}, 1.5f);
    return canvas.ToImage();
}

// Keeps a texture that already exists and drops the new image; callers test the name first so as
// not to draw for nothing.
void Register(const std::string& name, qv::Image image) {
    if (qv::Textures::Find(name) == nullptr) qv::Textures::Create(name, std::move(image));
}
}  // namespace

std::string ShipPicture(const std::string& shipName) { return "Player/Ship/Art/" + shipName; }

// Draws anew on each call, so a caller that needs the picture again should keep it. The name must
// match the table exactly, including upper and lower case.
qv::Image DrawShipPicture(const std::string& shipName, int pixels) {
    for (const ShipLook& look : Looks()) {
        if (shipName == look.name) return ShipImage(look, pixels);
    }
    return {};
}
std::string BoltPicture(const std::string& prefab) { return "Player/Bullet/Art/" + prefab; }

void RegisterPlayerShipArt() {
    for (const ShipLook& look : Looks()) {
        if (qv::Textures::Find(ShipPicture(look.name)) == nullptr) Register(ShipPicture(look.name), ShipImage(look));
    }
    for (const BoltLook& look : Bolts()) {
        // These names share their prefix with MissilePicture. A bolt and a missile with the same
        // prefab name would get one texture, that of whichever was registered first.
        if (qv::Textures::Find(BoltPicture(look.prefab)) == nullptr) Register(BoltPicture(look.prefab), BoltImage(look));
    }
    if (qv::Textures::Find(PICKUP_WEAPON) == nullptr) Register(PICKUP_WEAPON, WeaponPickup());
    if (qv::Textures::Find(PICKUP_CRYSTAL) == nullptr) Register(PICKUP_CRYSTAL, CrystalPickup());
    if (qv::Textures::Find(PICKUP_REPAIR) == nullptr) Register(PICKUP_REPAIR, RepairPickup());
    if (qv::Textures::Find(SPARK) == nullptr) Register(SPARK, Spark());
}

}  // namespace quelvar::content
