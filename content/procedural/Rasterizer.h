#pragma once
// Turns a path into per-pixel coverage (0..1) for anti-aliased filling.
// Each pixel row is sampled on SUBSAMPLES scanlines; along a scanline the
// covered span's fractional ends are measured exactly, so edges are smooth in
// both directions without the cost of full supersampling.
#include <vector>

#include "content/procedural/Path.h"

namespace qv::procedural {

struct CoverageMask {
    int x0 = 0, y0 = 0;  // the mask's top-left pixel in the target
    int width = 0, height = 0;
    std::vector<float> coverage;  // width * height, row by row

    float At(int x, int y) const {
        x -= x0;
        y -= y0;
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return coverage[static_cast<std::size_t>(y) * width + x];
    }
};

class Rasterizer {
public:
    static constexpr int SUBSAMPLES = 16;
    // Coverage of `path` clipped to a target of the given size.
    static CoverageMask Rasterize(const Path& path, int targetWidth, int targetHeight);
};

}  // namespace qv::procedural
