// The ten enemy classes and their turrets. Each part gets a dark outline
// under its fill, so parts stay apart and the silhouette reads on the dark
// scrolling field; a glowing core marks every hull's weak heart.
#include "content/procedural/EnemyFleetArt.h"

#include <algorithm>
#include <cmath>

#include "content/procedural/ArtFrame.h"
#include "content/procedural/Canvas.h"

namespace qv::procedural {
namespace {
struct Palette {
    Color dark, mid, light, trim, glow;
};

// Warm, but each class its own: a player learns the colours with the shapes.
const Palette PALETTES[EnemyFleetArt::CLASS_COUNT] = {
    {Hex(0x5A0E0E), Hex(0xB02A1C), Hex(0xF0603A), Hex(0xFF9A3C), Hex(0xFF7A1A)},  // 1 red dart
    {Hex(0x5E3A06), Hex(0xC07A12), Hex(0xFFC23A), Hex(0x3A1A04), Hex(0xFFB020)},  // 2 amber wasp
    {Hex(0x4A0A18), Hex(0x9E1A36), Hex(0xE0485E), Hex(0xFF8AA0), Hex(0xFF4A6A)},  // 3 crimson delta
    {Hex(0x3A0A3E), Hex(0x8A1E86), Hex(0xD24ACB), Hex(0xFF9AF0), Hex(0xFF5AE0)},  // 4 magenta ray
    {Hex(0x4E1E06), Hex(0xB04E12), Hex(0xF0862E), Hex(0xFFD08A), Hex(0xFF8A20)},  // 5 orange hammer
    {Hex(0x38100A), Hex(0x7A2A16), Hex(0xC2582A), Hex(0xFFD24A), Hex(0xFFC23A)},  // 6 rust fortress
    {Hex(0x2A0C3A), Hex(0x5E1E84), Hex(0xA04AD0), Hex(0xF09AFF), Hex(0xC86AFF)},  // 7 violet pods
    {Hex(0x3E2A06), Hex(0x8A6410), Hex(0xD8A82A), Hex(0xFFF0A0), Hex(0xFFE04A)},  // 8 gold ring
    {Hex(0x40060A), Hex(0x8A1014), Hex(0xD23A2A), Hex(0xFFB07A), Hex(0xFF5020)},  // 9 blood wedge
    {Hex(0x3A0628), Hex(0x86124E), Hex(0xE0357A), Hex(0xFFD86A), Hex(0xFF3A9A)},  // 10 crown
};

constexpr Color OUTLINE = Hex(0x1A0406);

// The brushes shared by the ten designs. It holds the canvas, frame and palette by reference, so
// they must outlive it, and its const methods still paint, because const does not reach through a
// reference. Coordinates are picture units from -1 to 1 with y growing downward; f turns them into
// pixels.
struct Painter {
    Canvas& c;
    const ArtFrame& f;
    const Palette& p;
    float line;

    // The stroke is centred on the edge and the fill then hides its inner half, so about half of
    // line * width stays visible. In the other order the outline would eat into the fill. width is
    // a factor on the ship's common line, not a pixel count.
    void Part(const Path& path, const Paint& fill, float width = 1) const {
        c.Outline(path, line * width, OUTLINE);
        c.Fill(path, fill);
    }
    Paint Vertical(float top, float bottom, Color a, Color b) const {
        return Paint::Linear(f.P(0, top), f.P(0, bottom), a, b);
    }
    // Lights a part from the left. Callers pass the part's greatest half-width, so the whole ramp
    // from light to dark falls on it.
    Paint Across(float half) const {
        return Paint::Linear(f.P(-half, 0), f.P(half, 0), {{0, p.light}, {0.5f, p.mid}, {1, p.dark}});
    }
    // y is kept at radius - 0.98 or more: Dart's -0.78 with radius 0.3 becomes -0.68, so the glow
    // ends at -0.98. x is not held, so the caller must keep x + radius within 1, as Crown just
    // does with 0.8 + 0.2.
    void Exhaust(float x, float y, float radius) const {
        // Kept inside the picture: a glow cut by its edge shows as a hard band.
        y = std::max(y, radius - 0.98f);
        c.Glow(f.P(x, y), f.L(radius), WithAlpha(p.glow, 0.9f), 1.6f);
        // A nozzle on the centre line is its own mirror image; painting it twice would add its
        // light up to double strength.
        if (x != 0) c.Glow(f.P(-x, y), f.L(radius), WithAlpha(p.glow, 0.9f), 1.6f);
    }
    // Painted back to front: a dark ring sets the core apart from the hull, the added light spills
    // over both, and the disc comes last so that this light does not wash it out. The highlight
    // sits up and to the left of the disc's middle.
    void Core(float y, float radius) const {
        c.Fill(Path::Ring(f.P(0, y), f.L(radius * 1.3f), f.L(radius)), Hex(0x2A0606));
        c.Glow(f.P(0, y), f.L(radius * 2.2f), WithAlpha(p.glow, 0.8f), 2.2f);
        c.Fill(Path::Circle(f.P(0, y), f.L(radius)),
               Paint::Radial(f.P(-0.2f * radius, y - 0.25f * radius), f.L(radius * 1.1f),
                             {{0, Hex(0xFFFBD0)}, {0.45f, p.trim}, {0.85f, p.glow}, {1, p.dark}}));
    }
    void Trim(Vector2 a, Vector2 b, float width = 0.025f) const {
        c.Stroke({f.P(a), f.P(b)}, f.L(width), p.trim);
        c.Stroke({f.P(-a.x, a.y), f.P(-b.x, b.y)}, f.L(width), p.trim);
    }
};

// The designs share one order: exhausts first, so the hull covers part of their light, then parts
// from back to front, trim lines, and the core on top. The nose is at positive y, here 0.96.
// Symmetric takes the right half of an outline, starting and ending at x = 0; Pair takes a
// right-hand part and adds its mirror image.
void Dart(const Painter& d) {
    d.Exhaust(0, -0.78f, 0.3f);
    d.Part(d.f.Pair({{0.12f, -0.2f}, {0.7f, 0.2f}, {0.74f, 0.42f}, {0.2f, 0.3f}}),
           d.Vertical(-0.2f, 0.42f, d.p.dark, d.p.mid));
    d.Part(d.f.Symmetric({{0, -0.86f}, {0.16f, -0.7f}, {0.22f, -0.1f}, {0.16f, 0.5f}, {0.05f, 0.9f}, {0, 0.96f}}),
           d.Across(0.22f));
    d.Trim({0.2f, 0.0f}, {0.62f, 0.28f});
    d.Core(-0.2f, 0.11f);
}

void Wasp(const Painter& d) {
    d.Exhaust(0.2f, -0.72f, 0.24f);
    // Two pincers reaching toward the player.
    d.Part(d.f.Pair({{0.3f, 0.0f}, {0.62f, 0.3f}, {0.5f, 0.92f}, {0.36f, 0.9f}, {0.4f, 0.42f}, {0.2f, 0.3f}}),
           d.Vertical(0.0f, 0.92f, d.p.mid, d.p.light));
    // The body comes after the pincers so that it covers their roots.
    d.Part(Path::Ellipse(d.f.P(0, -0.1f), d.f.L(0.5f), d.f.L(0.62f)),
           Paint::Radial(d.f.P(-0.1f, -0.25f), d.f.L(0.65f), {{0, d.p.light}, {0.6f, d.p.mid}, {1, d.p.dark}}));
    // At y = -0.45 the ellipse reaches about 0.41 to each side, so stripes ending at 0.42 just
    // meet its edge there. Strokes are not clipped to the body, so longer ones would stick out.
    for (float y : {-0.45f, -0.2f, 0.05f}) {
        d.c.Stroke({d.f.P(-0.42f, y), d.f.P(0.42f, y)}, d.f.L(0.06f), WithAlpha(d.p.trim, 0.85f));
    }
    d.Core(0.25f, 0.12f);
}

void Delta(const Painter& d) {
    d.Exhaust(0.22f, -0.78f, 0.26f);
    d.Part(d.f.Symmetric({{0, -0.8f}, {0.3f, -0.72f}, {0.96f, 0.3f}, {0.9f, 0.46f}, {0.3f, 0.32f}, {0.12f, 0.8f},
                          {0, 0.86f}}),
           d.Vertical(-0.8f, 0.8f, d.p.dark, d.p.mid));
    d.Part(d.f.Symmetric({{0, -0.6f}, {0.16f, -0.4f}, {0.2f, 0.2f}, {0.08f, 0.66f}, {0, 0.7f}}), d.Across(0.2f));
    d.Trim({0.3f, -0.5f}, {0.86f, 0.32f});
    d.Core(-0.1f, 0.1f);
}

void Ray(const Painter& d) {
    d.Exhaust(0, -0.7f, 0.3f);
    d.Part(d.f.Symmetric({{0, -0.62f}, {0.4f, -0.5f}, {0.86f, -0.18f}, {0.98f, 0.16f}, {0.7f, 0.1f}, {0.36f, 0.36f},
                          {0.1f, 0.56f}, {0.04f, 0.96f}, {0, 0.98f}}),
           Paint::Radial(d.f.P(0, -0.1f), d.f.L(1.0f), {{0, d.p.light}, {0.5f, d.p.mid}, {1, d.p.dark}}));
    d.Trim({0.2f, -0.36f}, {0.82f, -0.06f});
    d.Trim({0.2f, -0.2f}, {0.56f, 0.12f});
    d.Core(-0.12f, 0.12f);
}

// The neck runs down to y = 0.36 and the head starts at 0.26 on the centre line, so the head,
// painted later, covers the joint.
void Hammer(const Painter& d) {
    d.Exhaust(0.26f, -0.8f, 0.24f);
    d.Part(d.f.Symmetric({{0, -0.84f}, {0.34f, -0.8f}, {0.4f, -0.1f}, {0.3f, 0.32f}, {0, 0.36f}}),
           d.Vertical(-0.84f, 0.36f, d.p.dark, d.p.mid));
    // The hammerhead: a wide bar across the nose.
    d.Part(d.f.Symmetric({{0, 0.26f}, {0.9f, 0.22f}, {0.98f, 0.42f}, {0.9f, 0.7f}, {0.2f, 0.7f}, {0.1f, 0.9f},
                          {0, 0.92f}}),
           d.Vertical(0.22f, 0.92f, d.p.light, d.p.mid));
    d.Trim({0.1f, 0.46f}, {0.82f, 0.46f}, 0.035f);
    d.Trim({0.2f, -0.7f}, {0.3f, -0.1f});
    d.Core(-0.3f, 0.14f);
}

void Fortress(const Painter& d) {
    d.Exhaust(0.36f, -0.84f, 0.24f);
    d.Exhaust(0, -0.84f, 0.22f);
    d.Part(d.f.Symmetric({{0, -0.9f}, {0.5f, -0.86f}, {0.92f, -0.4f}, {0.92f, 0.4f}, {0.5f, 0.86f}, {0, 0.9f}}),
           d.Vertical(-0.9f, 0.9f, d.p.dark, d.p.mid));
    d.Part(d.f.Symmetric({{0, -0.6f}, {0.34f, -0.56f}, {0.6f, -0.24f}, {0.6f, 0.26f}, {0.34f, 0.6f}, {0, 0.64f}}),
           Paint::Radial(d.f.P(0, 0), d.f.L(0.7f), {{0, d.p.light}, {1, d.p.mid}}));
    // With Trim's mirroring, two values give four corners: y = -0.7 runs to -0.35 and y = 0.7 to
    // 0.35.
    for (float y : {-0.7f, 0.7f}) d.Trim({0.3f, y}, {0.7f, y * 0.5f}, 0.04f);
    d.Core(0, 0.16f);
}

// The struts span x = 0.16 to 0.6, with their ends inside the hull and the pods. Both are painted
// after the struts, so no joint shows.
void Pods(const Painter& d) {
    d.Exhaust(0.66f, -0.86f, 0.22f);
    d.Exhaust(0, -0.9f, 0.26f);
    // Two long side pods on struts.
    d.Part(d.f.Pair({{0.16f, -0.2f}, {0.6f, -0.3f}, {0.6f, 0.0f}, {0.16f, 0.12f}}), d.Vertical(-0.3f, 0.12f, d.p.dark, d.p.mid));
    d.Part(d.f.Pair({{0.66f, -0.92f}, {0.8f, -0.8f}, {0.82f, 0.5f}, {0.66f, 0.86f}, {0.52f, 0.5f}, {0.52f, -0.8f}}),
           Paint::Linear(d.f.P(0.52f, 0), d.f.P(0.82f, 0), {{0, d.p.light}, {1, d.p.dark}}));
    d.Part(d.f.Symmetric({{0, -0.96f}, {0.24f, -0.84f}, {0.3f, 0.3f}, {0.16f, 0.8f}, {0, 0.94f}}), d.Across(0.3f));
    d.Trim({0.66f, -0.6f}, {0.66f, 0.5f}, 0.03f);
    d.Core(-0.15f, 0.14f);
}

void Ring(const Painter& d) {
    d.Exhaust(0.5f, -0.7f, 0.24f);
    d.Part(Path::Ring(d.f.P(0, 0), d.f.L(0.94f), d.f.L(0.6f)),
           Paint::Radial(d.f.P(0, 0), d.f.L(0.94f), {{0.6f, d.p.light}, {0.8f, d.p.mid}, {1, d.p.dark}}));
    // Spokes stand at 30, 90, 150 degrees and so on. They run from 0.22 to 0.64, overlapping the
    // hub's radius of 0.3 and the ring's inner 0.6, so no gap opens at either end; the hub is
    // painted later and hides the inner ends.
    for (int i = 0; i < 6; ++i) {
        const float a = math::PI / 6 + i * math::PI / 3;
        const Vector2 inner{0.22f * std::cos(a), 0.22f * std::sin(a)};
        const Vector2 outer{0.64f * std::cos(a), 0.64f * std::sin(a)};
        d.Part(Path::Capsule(d.f.P(inner), d.f.P(outer), d.f.L(0.07f)), d.p.mid, 0.7f);
    }
    d.Part(Path::Circle(d.f.P(0, 0), d.f.L(0.3f)), Paint::Radial(d.f.P(0, 0), d.f.L(0.3f), d.p.light, d.p.dark));
    // 0.77 is the middle of the band, (0.6 + 0.94) / 2, and also the radius of this class's gun
    // mounts. The temporary circle lives to the end of the statement, so its contour is still
    // there for the stroke.
    d.c.Stroke(Path::Circle(d.f.P(0, 0), d.f.L(0.77f)).Contours().front(), d.f.L(0.03f), d.p.trim, true);
    d.Core(0, 0.14f);
}

void Wedge(const Painter& d) {
    // Mirroring turns two values into four nozzles, and Exhaust's limit moves them from y = -0.88
    // to 0.22 - 0.98 = -0.76.
    for (float x : {0.22f, 0.55f}) d.Exhaust(x, -0.88f, 0.22f);
    d.Part(d.f.Symmetric({{0, -0.92f}, {0.7f, -0.9f}, {0.98f, -0.5f}, {0.96f, 0.0f}, {0.6f, 0.12f}, {0.4f, 0.5f},
                          {0.14f, 0.92f}, {0, 0.96f}}),
           d.Vertical(-0.92f, 0.96f, d.p.dark, d.p.mid));
    d.Part(d.f.Symmetric({{0, -0.7f}, {0.36f, -0.66f}, {0.42f, -0.1f}, {0.2f, 0.5f}, {0, 0.7f}}), d.Across(0.42f));
    d.Trim({0.46f, -0.8f}, {0.9f, -0.3f}, 0.035f);
    d.Trim({0.1f, 0.3f}, {0.3f, 0.0f});
    d.Core(-0.25f, 0.15f);
}

void Crown(const Painter& d) {
    for (float x : {0.2f, 0.5f, 0.8f}) d.Exhaust(x, -0.86f, 0.2f);
    // Three prongs toward the player, a heavy crowned back.
    d.Part(d.f.Pair({{0.56f, 0.1f}, {0.82f, 0.2f}, {0.74f, 0.96f}, {0.6f, 0.9f}, {0.5f, 0.4f}}),
           d.Vertical(0.1f, 0.96f, d.p.mid, d.p.light));
    // Along the tail the edge alternates between y = -0.96 and -0.7, which gives three spikes a
    // side; the narrow run down to y = 1.0 is the middle prong.
    d.Part(d.f.Symmetric({{0, -0.7f}, {0.2f, -0.96f}, {0.34f, -0.7f}, {0.52f, -0.96f}, {0.66f, -0.7f}, {0.86f, -0.96f},
                          {0.98f, -0.5f}, {0.96f, 0.16f}, {0.56f, 0.3f}, {0.22f, 0.42f}, {0.14f, 0.96f}, {0, 1.0f}}),
           Paint::Radial(d.f.P(0, -0.2f), d.f.L(1.1f), {{0, d.p.light}, {0.45f, d.p.mid}, {1, d.p.dark}}));
    d.Part(d.f.Symmetric({{0, -0.5f}, {0.4f, -0.46f}, {0.56f, -0.1f}, {0.3f, 0.2f}, {0, 0.26f}}), d.p.dark, 0.6f);
    d.Trim({0.2f, -0.84f}, {0.3f, -0.56f}, 0.03f);
    d.Trim({0.6f, -0.8f}, {0.86f, -0.2f}, 0.035f);
    d.Core(-0.16f, 0.2f);
}

using Design = void (*)(const Painter&);
// Indexed by class number minus one, like PALETTES and SIZES, and the cases in Mounts follow the
// same order. A missing entry would leave a null pointer at the end, which Ship would call.
const Design DESIGNS[EnemyFleetArt::CLASS_COUNT] = {Dart, Wasp, Delta, Ray, Hammer, Fortress, Pods, Ring, Wedge, Crown};
const int SIZES[EnemyFleetArt::CLASS_COUNT] = {96, 104, 136, 150, 176, 196, 224, 232, 272, 320};

// Numbers outside the range take the nearest class, so 0 gives class 1 and 11 gives class 10.
int Clamp(int n) { return n < 1 ? 1 : (n > EnemyFleetArt::CLASS_COUNT ? EnemyFleetArt::CLASS_COUNT : n); }
}  // namespace

int EnemyFleetArt::ShipSize(int n) { return SIZES[Clamp(n) - 1]; }

// To get pixels, map -1..1 onto the picture: the mount (0.6, 0.2) of class 3 at 136 pixels lies at
// (0.6 + 1) / 2 * 136 = 108.8 across and 81.6 down. After Clamp, only class 10 reaches the default
// case.
std::vector<Vector2> EnemyFleetArt::Mounts(int n) {
    switch (Clamp(n)) {
        case 1: return {{0, 0.3f}};
        case 2: return {{0, 0.25f}};
        case 3: return {{-0.6f, 0.2f}, {0.6f, 0.2f}};
        case 4: return {{-0.62f, 0.0f}, {0.62f, 0.0f}};
        case 5: return {{-0.7f, 0.46f}, {0, 0.56f}, {0.7f, 0.46f}};
        case 6: return {{-0.56f, -0.3f}, {0, 0.5f}, {0.56f, -0.3f}};
        case 7: return {{-0.66f, 0.5f}, {-0.66f, -0.3f}, {0.66f, -0.3f}, {0.66f, 0.5f}};
        case 8: return {{-0.77f, 0}, {0, 0.77f}, {0.77f, 0}, {0, -0.77f}};
        case 9: return {{-0.7f, -0.4f}, {-0.3f, 0.3f}, {0, 0.7f}, {0.3f, 0.3f}, {0.7f, -0.4f}};
        default: return {{-0.68f, 0.62f}, {-0.7f, -0.3f}, {0, 0.6f}, {0.68f, 0.62f}, {0.7f, -0.3f}, {0, -0.6f}};
    }
}

Image EnemyFleetArt::Ship(int n) {
    const int size = ShipSize(n);
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    // The line grows with the ship but stays at least 2 pixels wide, so the small classes keep a
    // visible outline.
    const Painter painter{c, f, PALETTES[Clamp(n) - 1], std::max(2.0f, f.L(0.03f))};
    DESIGNS[Clamp(n) - 1](painter);
    return c.ToImage();
}

int EnemyFleetArt::TurretSize(int weight) { return weight <= 0 ? 40 : (weight == 1 ? 48 : 58); }

Image EnemyFleetArt::Turret(int weight) {
    const int size = TurretSize(weight);
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    const Color metal[3] = {Hex(0xC8B0A0), Hex(0xD8A060), Hex(0xE07080)};
    // These colour the lamp in the middle of the base, not the end of the barrel.
    const Color tip[3] = {Hex(0xFFD060), Hex(0xFF8A2A), Hex(0xFF3A6A)};
    const int w = weight < 0 ? 0 : (weight > 2 ? 2 : weight);
    // Gives 0.14, 0.19 and 0.24. The heavy turret narrows each of its two tubes to 0.24 * 0.8 =
    // 0.192; with their axes 0.48 apart they stay separate.
    const float barrel = 0.14f + 0.05f * static_cast<float>(w);
    const float line = std::max(1.5f, f.L(0.06f));
    const Path tube = w == 2 ? Path::Capsule(f.P(-0.24f, 0), f.P(-0.24f, 0.92f), f.L(barrel * 0.8f))
                             : Path::Capsule(f.P(0, 0), f.P(0, 0.92f), f.L(barrel));
    Path tubes = tube;
    if (w == 2) tubes.Append(Path::Capsule(f.P(0.24f, 0), f.P(0.24f, 0.92f), f.L(barrel * 0.8f)));
    // Both tubes are outlined before either is filled, so the outline of one cannot cover the fill
    // of the other.
    c.Outline(tubes, line, OUTLINE);
    c.Fill(tubes, Paint::Linear(f.P(-0.3f, 0), f.P(0.3f, 0), metal[w], Hex(0x3A2420)));
    // Painted after the tubes to cover their upper ends. Its lower edge is at -0.1 + 0.62 = 0.52,
    // so the barrels stick out from there.
    const Path base = Path::Circle(f.P(0, -0.1f), f.L(0.62f));
    c.Outline(base, line, OUTLINE);
    c.Fill(base, Paint::Radial(f.P(-0.15f, -0.3f), f.L(0.75f), {{0, metal[w]}, {0.7f, Hex(0x5A3A30)}, {1, Hex(0x2A1410)}}));
    c.Glow(f.P(0, -0.1f), f.L(0.36f), WithAlpha(tip[w], 0.9f), 2.0f);
    c.Fill(Path::Circle(f.P(0, -0.1f), f.L(0.2f)), Paint::Radial(f.P(0, -0.14f), f.L(0.22f), Hex(0xFFF6D0), tip[w]));
    return c.ToImage();
}

}  // namespace qv::procedural
