/*
 * Hashes lattice coordinates into repeatable pseudo-random heights and blends the four around a
 * sample point, so no table is stored. Fractal layers calls to Octave, which takes its corners
 * from Lattice. Periods are applied only in Lattice, so the other steps work on unwrapped
 * coordinates.
 */
#include "content/procedural/Noise.h"

#include <algorithm>
#include <cmath>

namespace qv::procedural {
namespace {
std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
int Wrap(int v, int period) {
    // The remainder takes the dividend's sign: Wrap(-1, 4) first gets -1, then returns 3.
    const int r = v % period;
    return r < 0 ? r + period : r;
}
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
}  // namespace

TileableNoise::TileableNoise(std::uint64_t seed_, int periodX_, int periodY_)
    : seed(Mix(seed_ + 0x9E3779B97F4A7C15ull)), periodX(std::max(1, periodX_)), periodY(std::max(1, periodY_)) {}

float TileableNoise::Lattice(int x, int y, int octave) const {
    // The period doubles along with Fractal's coordinates: a period of 4 becomes 16 at octave 2,
    // where x + 4 has moved on by 16 cells.
    const int px = periodX << octave, py = periodY << octave;
    const std::uint64_t key = (static_cast<std::uint64_t>(Wrap(x, px)) << 32) ^ static_cast<std::uint64_t>(Wrap(y, py)) ^
                              (static_cast<std::uint64_t>(octave) << 58);
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(Mix(key ^ seed) >> 40) / static_cast<float>(1 << 24);
}

float TileableNoise::Octave(float x, float y, int octave) const {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = Fade(x - fx), ty = Fade(y - fy);
    const float a = Lattice(ix, iy, octave), b = Lattice(ix + 1, iy, octave);
    const float c = Lattice(ix, iy + 1, octave), d = Lattice(ix + 1, iy + 1, octave);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float TileableNoise::Fractal(float x, float y, int octaves, float gain) const {
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < std::max(1, octaves); ++o) {
        const float scale = static_cast<float>(1 << o);
        sum += Octave(x * scale, y * scale, o) * weight;
        total += weight;
        weight *= gain;
    }
    return sum / total;
}

}  // namespace qv::procedural
