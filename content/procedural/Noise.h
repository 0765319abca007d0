#pragma once
// Smooth value noise that repeats: with periods (px, py) in lattice cells,
// Value(x + px, y) == Value(x, y) == Value(x, y + py). Each octave of Fractal
// doubles both the frequency and the period, so the sum repeats too. Pictures
// that must tile (the scrolling background) sample it over whole periods.
#include <cstdint>

namespace qv::procedural {

class TileableNoise {
public:
    TileableNoise(std::uint64_t seed, int periodX, int periodY);
    // In [0, 1]; x and y in lattice cells.
    float Value(float x, float y) const { return Octave(x, y, 0); }
    // `octaves` layers, each of half the weight (times `gain` / 0.5) of the one before, normalised to [0, 1].
    float Fractal(float x, float y, int octaves, float gain = 0.5f) const;

private:
    float Octave(float x, float y, int octave) const;
    float Lattice(int x, int y, int octave) const;
    std::uint64_t seed;  // mixed, so nearby seeds give unrelated noise
    int periodX, periodY;
};

}  // namespace qv::procedural
