/*
 * Fills a path by sweeping scanlines across it. Contours become edges with a direction, relative
 * to the mask's corner; each scanline sorts its crossings by x, and a running winding number picks
 * out the covered spans, which AddSpan adds to the row. The mask covers just the path's bounds
 * clipped to the target, so callers must take x0 and y0 into account.
 */
#include "content/procedural/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace qv::procedural {
namespace {
struct Edge {
    float x0, y0, x1, y1;  // y0 < y1
    int winding;           // +1 downwards, -1 upwards
};

struct Crossing {
    float x;
    int winding;
};

// Adds `weight` times the length of [from, to) covered in each pixel of the row.
void AddSpan(std::vector<float>& row, float from, float to, float weight) {
    const float limit = static_cast<float>(row.size());
    from = std::clamp(from, 0.0f, limit);
    to = std::clamp(to, 0.0f, limit);
    if (to <= from) return;
    const int first = static_cast<int>(from);
    // A span ending at the row's right border would index one past it; the cap makes the last
    // pixel take that full share.
    const int last = std::min(static_cast<int>(to), static_cast<int>(row.size()) - 1);
    if (first == last) {
        row[first] += (to - from) * weight;
        return;
    }
    // A span from 1.25 to 3.5 gives pixel 1 a share of 0.75, pixel 2 a full one and pixel 3 a
    // half, each times the weight.
    row[first] += (static_cast<float>(first + 1) - from) * weight;
    for (int x = first + 1; x < last; ++x) row[x] += weight;
    row[last] += (to - static_cast<float>(last)) * weight;
}
}  // namespace

CoverageMask Rasterizer::Rasterize(const Path& path, int targetWidth, int targetHeight) {
    CoverageMask mask;
    Vector2 min, max;
    // An empty mask has width 0, so its At returns 0 everywhere.
    if (targetWidth <= 0 || targetHeight <= 0 || !path.Bounds(min, max)) return mask;
    mask.x0 = std::max(0, static_cast<int>(std::floor(min.x)));
    mask.y0 = std::max(0, static_cast<int>(std::floor(min.y)));
    const int x1 = std::min(targetWidth, static_cast<int>(std::ceil(max.x)) + 1);
    const int y1 = std::min(targetHeight, static_cast<int>(std::ceil(max.y)) + 1);
    if (x1 <= mask.x0 || y1 <= mask.y0) return mask;
    mask.width = x1 - mask.x0;
    mask.height = y1 - mask.y0;
    mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0.0f);

    std::vector<Edge> edges;
    for (const Path::Contour& c : path.Contours()) {
        for (std::size_t i = 0, n = c.size(); i < n; ++i) {
            // Edges may still reach outside the mask where the path was clipped; AddSpan cuts them
            // in x, and scanlines only run over the mask's rows.
            Vector2 a = c[i] - Vector2{static_cast<float>(mask.x0), static_cast<float>(mask.y0)};
            Vector2 b = c[(i + 1) % n] - Vector2{static_cast<float>(mask.x0), static_cast<float>(mask.y0)};
            if (a.y == b.y) continue;  // horizontal edges cross no scanline
            if (a.y < b.y) {
                edges.push_back({a.x, a.y, b.x, b.y, 1});
            } else {
                edges.push_back({b.x, b.y, a.x, a.y, -1});
            }
        }
    }

    std::vector<float> row(static_cast<std::size_t>(mask.width));
    std::vector<Crossing> crossings;
    const float weight = 1.0f / SUBSAMPLES;
    for (int y = 0; y < mask.height; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        for (int s = 0; s < SUBSAMPLES; ++s) {
            // Scanlines sit in the middle of their strips, at 1/32, 3/32 up to 31/32 of the pixel
            // row.
            const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) * weight;
            crossings.clear();
            for (const Edge& e : edges) {
                // The range is half open, so a scanline through a vertex shared by two downward
                // edges counts one of them, not both. Counting both would leave the winding off
                // for the rest of the line.
                if (sy < e.y0 || sy >= e.y1) continue;
                const float t = (sy - e.y0) / (e.y1 - e.y0);
                crossings.push_back({e.x0 + (e.x1 - e.x0) * t, e.winding});
            }
            if (crossings.size() < 2) continue;
            std::sort(crossings.begin(), crossings.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
            int winding = 0;
            float spanStart = 0;
            for (const Crossing& c : crossings) {
                const int before = winding;
                winding += c.winding;
                // A span opens when the winding leaves 0 and closes when it returns. Two
                // overlapping shapes go 1, 2, 1, 0 and give one span, so the overlap is not
                // counted twice.
                if (before == 0 && winding != 0) spanStart = c.x;
                if (before != 0 && winding == 0) AddSpan(row, spanStart, c.x, weight);
            }
        }
        float* out = &mask.coverage[static_cast<std::size_t>(y) * mask.width];
        for (int x = 0; x < mask.width; ++x) out[x] = std::min(1.0f, row[x]);
    }
    return mask;
}

}  // namespace qv::procedural
