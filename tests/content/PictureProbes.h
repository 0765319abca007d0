#pragma once
// Measurements of pictures, for tests that check shape, coverage and colour
// without comparing against stored pixels.
#include <cmath>
#include <cstdlib>

#include "engine/render/Image.h"

namespace qv::test {

inline int Alpha(const Image& image, int x, int y) { return image.Pixel(x, y)[3]; }

// The share of pixels at least `threshold` opaque.
inline double Coverage(const Image& image, int threshold = 16) {
    long covered = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) covered += Alpha(image, x, y) >= threshold ? 1 : 0;
    return static_cast<double>(covered) / (static_cast<double>(image.width) * image.height);
}

// Mean absolute difference of all four channels between two rows.
inline double RowDifference(const Image& image, int a, int b) {
    long sum = 0;
    for (int x = 0; x < image.width; ++x)
        for (int c = 0; c < 4; ++c) sum += std::abs(image.Pixel(x, a)[c] - image.Pixel(x, b)[c]);
    return static_cast<double>(sum) / (image.width * 4.0);
}

struct MeanColour {
    double r = 0, g = 0, b = 0;
};

// The colour of the picture, each pixel weighted by its alpha.
inline MeanColour AlphaWeightedColour(const Image& image) {
    MeanColour m;
    double weight = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto* p = image.Pixel(x, y);
            const double a = p[3] / 255.0;
            m.r += p[0] * a;
            m.g += p[1] * a;
            m.b += p[2] * a;
            weight += a;
        }
    }
    if (weight > 0) m = {m.r / weight, m.g / weight, m.b / weight};
    return m;
}

}  // namespace qv::test
