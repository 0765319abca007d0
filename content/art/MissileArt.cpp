/*
 * Draws the homing missiles, the escort ship, the satellite and its beam, and registers them as
 * textures. RegisterMissileArt does this at once on the calling thread: for each name that
 * Textures does not hold yet it draws the image and hands it to Register. The three missiles share
 * one drawing and differ only in the colours of their MissileLook.
 */
#include "content/art/MissileArt.h"

#include <utility>

#include "content/art/ArtColor.h"
#include "content/procedural/Canvas.h"
#include "engine/render/Texture.h"

namespace quelvar::content {
namespace {
using qv::Color;
using namespace qv::procedural;

// The prefab completes the texture name through MissilePicture. The body colour also tints the
// glow around the missile.
struct MissileLook {
    const char* prefab;
    Color body, fin;
};

// Along +x, 48 x 20: a glowing body, fins at the tail, a white nose.
qv::Image MissileImage(const MissileLook& look) {
    Canvas canvas(48, 20);
    canvas.Glow({24, 10}, 24, 10, {look.body.r, look.body.g, look.body.b, 0.55f}, 1.6f);
    // Fins, body and nose are painted from tail to tip, each covering the joint with the one
    // before. The nose starts at x = 34 with a half-height of 4.5, the capsule's radius, so the
    // outline runs on smoothly.
    canvas.Fill(Path::Polygon({{6, 2}, {16, 8}, {16, 12}, {6, 18}, {10, 10}}), Paint::Solid(look.fin));
    canvas.Fill(Path::Capsule({12, 10}, {36, 10}, 4.5f), Paint::Linear({0, 5}, {0, 15}, Rgb(255, 255, 255), look.body));
    canvas.Fill(Path::Polygon({{34, 5.5f}, {45, 10}, {34, 14.5f}}), Paint::Solid(Rgb(255, 255, 255)));
    return canvas.ToImage();
}

// A small wingman, nose up, in the player's steel blue with a cyan engine.
qv::Image ConvoyImage() {
    Canvas canvas(80, 80);
    // The right half from nose to tail, mirrored about x = 40; both end points lie on that axis.
    const Path hull = Path::Symmetric({{40, 4}, {48, 30}, {74, 52}, {70, 62}, {48, 58}, {44, 74}, {40, 70}}, 40);
    canvas.Glow({40, 70}, 16, 10, Rgb(120, 230, 255, 0.8f), 1.6f);
    canvas.Fill(hull, Paint::Linear({0, 0}, {0, 80}, Rgb(210, 235, 255), Rgb(50, 90, 170)));
    canvas.Outline(hull, 2, Paint::Solid(Rgb(235, 250, 255)));
    canvas.Fill(Path::Ellipse({40, 30}, 4, 9), Paint::Solid(Rgb(140, 240, 255)));
    return canvas.ToImage();
}

// A shining orb with a ring: it reads as a guard, not as a bullet.
qv::Image SatelliteImage() {
    Canvas canvas(48, 48);
    canvas.Glow({24, 24}, 24, Rgb(140, 255, 230, 0.7f), 1.8f);
    // The ring's inner radius is 12 and the orb's radius 8, so a band 4 units wide between them
    // shows only the glow.
    canvas.Fill(Path::Ring({24, 24}, 15, 12), Paint::Solid(Rgb(200, 255, 240)));
    canvas.Fill(Path::Circle({24, 24}, 8), Paint::Radial({21, 21}, 10, Rgb(255, 255, 255), Rgb(40, 200, 170)));
    return canvas.ToImage();
}

// The zap beam's texture: bright bands along u (scrolled), a soft edge across v.
qv::Image SatelliteBeamImage() {
    Canvas canvas(64, 16);
    for (int band = 0; band < 2; ++band) {
        // Bands at x = 16 and x = 48, each reaching 16 to either side: the pattern repeats every
        // 32 units and its ends match, so scrolling shows no seam.
        const float x = 16.0f + 32.0f * static_cast<float>(band);
        canvas.Glow({x, 8}, 16, 8, Rgb(160, 255, 235, 0.9f), 1.4f);
    }
    canvas.Fill(Path::Rectangle({0, 6.5f}, {64, 9.5f}), Paint::Solid(Rgb(240, 255, 250)));
    return canvas.ToImage();
}

// Takes a finished image, so this test keeps an existing texture but cannot save the drawing work.
void Register(const std::string& name, qv::Image image) {
    if (qv::Textures::Find(name) == nullptr) qv::Textures::Create(name, std::move(image));
}
}  // namespace

std::string MissilePicture(const std::string& prefab) { return "Player/Bullet/Art/" + prefab; }

void RegisterMissileArt() {
    const MissileLook looks[] = {
        {"PairHomingMissile", Rgb(90, 210, 255), Rgb(40, 110, 200)},
        {"SalvoHomingMissile", Rgb(150, 255, 120), Rgb(40, 150, 70)},
        {"StrikerSkillMissile", Rgb(200, 160, 255), Rgb(100, 60, 190)},
    };
    for (const MissileLook& look : looks) {
        // Tested before the call because MissileImage, an argument, would run before Register
        // could look.
        if (qv::Textures::Find(MissilePicture(look.prefab)) == nullptr) {
            Register(MissilePicture(look.prefab), MissileImage(look));
        }
    }
    if (qv::Textures::Find(CONVOY_PICTURE) == nullptr) Register(CONVOY_PICTURE, ConvoyImage());
    if (qv::Textures::Find(SATELLITE_PICTURE) == nullptr) Register(SATELLITE_PICTURE, SatelliteImage());
    if (qv::Textures::Find(SAT_BEAM_TEXTURE) == nullptr) Register(SAT_BEAM_TEXTURE, SatelliteBeamImage());
}

}  // namespace quelvar::content
