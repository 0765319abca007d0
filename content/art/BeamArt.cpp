/*
 * Creates the textures of beams, a lightning bolt and small light effects. The four beams share
 * one pixel formula and differ in a table of colour, number of bands and core width, while the
 * other pictures are painted on a canvas. Pictures are drawn at once on the calling thread, and a
 * name that already has a texture is skipped before its drawing starts.
 */
#include "content/art/BeamArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/art/ArtColor.h"
#include "content/procedural/Canvas.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"

namespace quelvar::content {
namespace {
using qv::Color;
using qv::Vector2;
using namespace qv::procedural;

// The look of one beam. The core width divides in BeamImage and must be above zero.
struct BeamLook {
    const char* name;
    Color halo;
    int pulses;        // bright bands along the beam, a whole number so it wraps
    float coreWidth;   // share of the thickness that is white-hot
};

// A soft band across v with a hot core, brightening in `pulses` bands along u.
qv::Image BeamImage(const BeamLook& look) {
    constexpr int LENGTH = 128, THICKNESS = 32;
    qv::Image image(LENGTH, THICKNESS);
    for (int y = 0; y < THICKNESS; ++y) {
        // Measured at pixel centres, so both halves mirror each other: rows 15 and 16 both give
        // 0.03, rows 0 and 31 both give 0.97.
        const float across = std::fabs((static_cast<float>(y) + 0.5f) / THICKNESS * 2 - 1);  // 0 centre, 1 edge
        // Falls in a straight line from the centre and is gone at coreWidth: with 0.28, a distance
        // of 0.14 gives 0.5.
        const float core = std::clamp(1 - across / look.coreWidth, 0.0f, 1.0f);
        // The factor 1.25 lifts the curve above 1 near the middle, and the cut leaves full
        // strength out to about 0.31 of the half thickness before it fades to the edge.
        const float halo = std::min(1.0f, 1.25f * std::pow(1 - across, 0.6f));
        for (int x = 0; x < LENGTH; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / LENGTH;
            // Swings between 0.6 and 1. With a whole number of pulses the sine ends where it
            // began, so the last column leads into the first.
            const float pulse = 0.8f + 0.2f * std::sin(u * static_cast<float>(look.pulses) * 2 * qv::math::PI);
            const float h = halo * pulse;
            // The core is added equally to the three colours, which turns the middle white, and it
            // isn't multiplied by the pulse. The sums are capped at 1 so that the bytes below stay
            // within 255.
            const float r = std::min(1.0f, look.halo.r * h + core);
            const float g = std::min(1.0f, look.halo.g * h + core);
            const float b = std::min(1.0f, look.halo.b * h + core);
            const float a = std::min(1.0f, h + core);
            std::uint8_t* p = image.Pixel(x, y);
            p[0] = static_cast<std::uint8_t>(std::lround(255 * r));
            p[1] = static_cast<std::uint8_t>(std::lround(255 * g));
            p[2] = static_cast<std::uint8_t>(std::lround(255 * b));
            p[3] = static_cast<std::uint8_t>(std::lround(255 * a));
        }
    }
    return image;
}

// A jagged bolt along u inside a faint glow: the path starts and ends on the
// centre line, so copies side by side join up into one endless bolt.
qv::Image LightningImage() {
    constexpr int LENGTH = 256, THICKNESS = 48;
    Canvas canvas(LENGTH, THICKNESS);
    const float mid = THICKNESS / 2.0f;
    // Centred along the length, so the glow is equally strong at both ends and copies meet without
    // a step.
    canvas.Glow({LENGTH / 2.0f, mid}, LENGTH * 0.9f, mid, Rgb(90, 160, 255, 0.35f), 1.2f);
    // The fixed seed gives the same bolt on each run. Adding or removing a draw changes all the
    // points after it.
    qv::RandomStream random(0x11647);
    Path::Contour bolt;
    Path::Contour branch;
    constexpr int STEPS = 16;
    for (int i = 0; i <= STEPS; ++i) {
        const float x = static_cast<float>(i) * LENGTH / STEPS;
        const float swing = (i == 0 || i == STEPS) ? 0 : random.Range(-mid * 0.7f, mid * 0.7f);
        bolt.push_back({x, mid + swing});
        // The side branch follows the bolt with half its swing and climbs 3 pixels per step. At
        // the highest it reaches 24 - 8.4 - 12 = 3.6, still inside the picture.
        if (i >= 5 && i <= 9) branch.push_back({x + 6, mid + swing * 0.5f - (i - 5) * 3.0f});
    }
    // The same path is added three times, from wide and faint to thin and white, so the light
    // builds up towards the middle.
    canvas.Stroke(bolt, 9, Paint::Solid(Rgb(80, 150, 255, 0.55f)), false, BlendMode::Add);
    canvas.Stroke(bolt, 4, Paint::Solid(Rgb(170, 220, 255)), false, BlendMode::Add);
    canvas.Stroke(bolt, 1.6f, Paint::Solid(Rgb(255, 255, 255)), false, BlendMode::Add);
    canvas.Stroke(branch, 1.5f, Paint::Solid(Rgb(190, 230, 255, 0.8f)), false, BlendMode::Add);
    return canvas.ToImage();
}

qv::Image StreamDrop() {
    Canvas canvas(32, 32);
    canvas.Glow({16, 16}, 16, Rgb(120, 230, 255, 1), 1.3f);
    canvas.Fill(Path::Circle({16, 16}, 6.5f), Paint::Radial({16, 16}, 7, Rgb(255, 255, 255), Rgb(170, 240, 255)));
    return canvas.ToImage();
}

qv::Image SoftGlow() {
    Canvas canvas(64, 64);
    canvas.Glow({32, 32}, 32, Rgb(255, 255, 255, 1), 2.4f);
    return canvas.ToImage();
}

qv::Image HitSpark() {
    Canvas canvas(48, 48);
    canvas.Glow({24, 24}, 24, Rgb(150, 220, 255, 0.8f), 2.2f);
    // The tips lie 22 from the centre, the radius of the gradient, so each ray has faded to its
    // outer colour at its point.
    const Path star = Path::Polygon({{24, 2}, {28, 20}, {46, 24}, {28, 28}, {24, 46}, {20, 28}, {2, 24}, {20, 20}});
    canvas.Fill(star, Paint::Radial({24, 24}, 22, Rgb(255, 255, 255), Rgb(120, 200, 255, 0.2f)), BlendMode::Add);
    return canvas.ToImage();
}

void Register(const char* name, qv::Image (*make)()) {
    if (qv::Textures::Find(name) == nullptr) qv::Textures::Create(name, make());
}
}  // namespace

void RegisterBeamArt() {
    const BeamLook beams[] = {
        {BEAM_CHARGE, Rgb(80, 235, 255), 3, 0.28f},
        {BEAM_BURST, Rgb(120, 170, 255), 4, 0.32f},
        {BEAM_WIDENING, Rgb(210, 130, 255), 2, 0.30f},
        {BEAM_THIN, Rgb(120, 255, 210), 5, 0.40f},
    };
    // These don't go through Register, because a plain function pointer can't carry the look that
    // BeamImage needs.
    for (const BeamLook& look : beams) {
        if (qv::Textures::Find(look.name) == nullptr) qv::Textures::Create(look.name, BeamImage(look));
    }
    Register(BEAM_LIGHTNING, LightningImage);
    Register(STREAM_DROP, StreamDrop);
    Register(HIT_SPARK, HitSpark);
    Register(SOFT_GLOW, SoftGlow);
}

}  // namespace quelvar::content
