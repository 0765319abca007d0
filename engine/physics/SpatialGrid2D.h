#pragma once
// The broad phase: a uniform grid rebuilt from scratch every step. Each item
// is listed in every cell its bounds cover (a counting sort: one pass to
// count, one to fill, no per-cell lists). Rebuilding is cheaper than updating
// when most items move every step, as bullets do. Buffers keep their
// capacity, so a steady scene builds without touching the heap.
//
// Items may carry a filter: a category bit and the categories they meet
// (items of one category share one `meets`, and
// meeting is mutual). Within a cell the items
// are taken in runs of one category and runs that do not meet are skipped
// whole, which matters when thousands of bullets share cells but never meet
// one another; items ordered by category make the runs long.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Shape2D.h"

namespace qv {

struct GridFilter {
    std::uint32_t category = 1;
    std::uint32_t meets = 0xFFFFFFFFu;
};

class SpatialGrid2D {
public:
    // A far-flung item would otherwise stretch the grid over millions of
    // cells; past this many per axis the cells grow instead.
    static constexpr int MAX_CELLS_PER_AXIS = 256;

    explicit SpatialGrid2D(float cellSize = 1.0f) { SetCellSize(cellSize); }
    void SetCellSize(float size) { cellSize = size > 1e-4f ? size : 1e-4f; }
    float CellSize() const { return cellSize; }
    // The cell size used by the last build (larger than CellSize() when the items spread far).
    float BuiltCellSize() const { return builtCellSize; }

    // The grid reads `items` (and `filters`, one per item or none) until the
    // next Build: the caller keeps them alive and unchanged until then.
    void Build(std::span<const Aabb2D> items, std::span<const GridFilter> filters = {});
    int ItemCount() const { return static_cast<int>(boxes.size()); }

    // Calls fn(i, j), i < j, once for every pair of items that meet and whose bounds overlap.
    // The order follows the cells, then the runs within them.
    template <typename Fn>
    void ForEachPair(Fn&& fn) const;

    // Calls fn(i) once for every item in a category of `categories` whose bounds overlap `box`.
    template <typename Fn>
    void Query(const Aabb2D& box, std::uint32_t categories, Fn&& fn);
    // The same for a box of an item kept out of the grid (a layer that meets
    // neither itself nor the other queried layers: bullets): an item is
    // reported by the cell holding the lower-left corner of the cells both
    // cover, so it needs no stamps and leaves the grid untouched.
    template <typename Fn>
    void ForEachOverlap(const Aabb2D& box, std::uint32_t categories, Fn&& fn) const;

private:
    struct CellRange {
        std::int32_t x0, y0, x1, y1;
    };
    static std::int32_t Cell(float value, float origin, float inverse, std::int32_t cells) {
        const float f = (value - origin) * inverse;
        // Written so that NaN lands in cell 0: a broken transform must not index out of the grid.
        if (!(f >= 0)) return 0;
        if (f >= static_cast<float>(cells - 1)) return cells - 1;
        return static_cast<std::int32_t>(f);
    }
    CellRange RangeOf(const Aabb2D& b) const {
        return {Cell(b.min.x, origin.x, inverseCell, cellsX), Cell(b.min.y, origin.y, inverseCell, cellsY),
                Cell(b.max.x, origin.x, inverseCell, cellsX), Cell(b.max.y, origin.y, inverseCell, cellsY)};
    }

    float cellSize = 1.0f;
    float builtCellSize = 1.0f;
    float inverseCell = 1.0f;
    Vector2 origin;
    // Holds every item's bounds (unbounded when one reaches to infinity).
    Aabb2D cover;
    std::int32_t cellsX = 0, cellsY = 0;
    std::span<const Aabb2D> boxes;
    std::span<const GridFilter> filters;
    std::vector<CellRange> ranges;
    std::vector<std::int32_t> cellStart;  // cellsX * cellsY + 1 offsets into cellItems
    std::vector<std::int32_t> cellItems;
    // Scratch for the runs of one cell; sized by Build to the fullest cell, so pairing never allocates.
    mutable std::vector<std::int32_t> runStarts;
    std::vector<std::uint32_t> queryStamps;  // per item: the last query that reported it
    std::uint32_t queryStamp = 0;
};

// --- templates ---

template <typename Fn>
void SpatialGrid2D::ForEachPair(Fn&& fn) const {
    const bool filtered = !filters.empty();
    const Aabb2D* box = boxes.data();
    const GridFilter* filter = filters.data();
    const CellRange* range = ranges.data();
    const std::int32_t* items = cellItems.data();
    std::int32_t* runs = runStarts.data();
    auto category = [&](std::int32_t a) { return filtered ? filter[items[a]].category : 1u; };
    for (std::int32_t cy = 0; cy < cellsY; ++cy) {
        for (std::int32_t cx = 0; cx < cellsX; ++cx) {
            const std::int32_t cell = cy * cellsX + cx;
            const std::int32_t begin = cellStart[cell], end = cellStart[cell + 1];
            if (end - begin < 2) continue;
            std::int32_t runCount = 0;
            for (std::int32_t a = begin; a < end; ++a) {
                if (a == begin || category(a) != category(a - 1)) runs[runCount++] = a;
            }
            runs[runCount] = end;
            for (std::int32_t r1 = 0; r1 < runCount; ++r1) {
                const std::uint32_t meets = filtered ? filter[items[runs[r1]]].meets : 0xFFFFFFFFu;
                for (std::int32_t r2 = r1; r2 < runCount; ++r2) {
                    if ((meets & category(runs[r2])) == 0) continue;
                    for (std::int32_t a = runs[r1]; a < runs[r1 + 1]; ++a) {
                        const std::int32_t i = items[a];
                        const Aabb2D bi = box[i];
                        const CellRange ri = range[i];
                        for (std::int32_t b = r1 == r2 ? a + 1 : runs[r2]; b < runs[r2 + 1]; ++b) {
                            const std::int32_t j = items[b];
                            if (!bi.Overlaps(box[j])) continue;
                            // A pair sharing several cells is reported by the one that holds
                            // the lower-left corner of their common cells.
                            const CellRange& rj = range[j];
                            if (std::max(ri.x0, rj.x0) != cx || std::max(ri.y0, rj.y0) != cy) continue;
                            if (i < j) {
                                fn(i, j);
                            } else {
                                fn(j, i);
                            }
                        }
                    }
                }
            }
        }
    }
}

template <typename Fn>
void SpatialGrid2D::ForEachOverlap(const Aabb2D& box, std::uint32_t categories, Fn&& fn) const {
    // A box beyond every item (a bullet below the enemies) meets nothing:
    // clamped into the edge cells it would only test boxes it cannot touch.
    if (cellsX == 0 || !box.Overlaps(cover)) return;
    const bool filtered = !filters.empty();
    const CellRange r = RangeOf(box);
    const Aabb2D* items = boxes.data();
    if (r.x0 == r.x1 && r.y0 == r.y1) {
        // A box within one cell (a bullet): every item there shares no other
        // cell with it, so nothing can be reported twice.
        const std::int32_t cell = r.y0 * cellsX + r.x0;
        for (std::int32_t a = cellStart[cell], end = cellStart[cell + 1]; a < end; ++a) {
            const std::int32_t i = cellItems[a];
            if (filtered && (filters[i].category & categories) == 0) continue;
            if (items[i].Overlaps(box)) fn(i);
        }
        return;
    }
    for (std::int32_t cy = r.y0; cy <= r.y1; ++cy) {
        for (std::int32_t cx = r.x0; cx <= r.x1; ++cx) {
            const std::int32_t cell = cy * cellsX + cx;
            for (std::int32_t a = cellStart[cell]; a < cellStart[cell + 1]; ++a) {
                const std::int32_t i = cellItems[a];
                if (filtered && (filters[i].category & categories) == 0) continue;
                if (!items[i].Overlaps(box)) continue;
                const CellRange& ri = ranges[i];
                if (std::max(r.x0, ri.x0) != cx || std::max(r.y0, ri.y0) != cy) continue;
                fn(i);
            }
        }
    }
}

template <typename Fn>
void SpatialGrid2D::Query(const Aabb2D& box, std::uint32_t categories, Fn&& fn) {
    if (cellsX == 0) return;
    if (++queryStamp == 0) {
        std::fill(queryStamps.begin(), queryStamps.end(), 0u);
        queryStamp = 1;
    }
    const bool filtered = !filters.empty();
    const CellRange r = RangeOf(box);
    for (std::int32_t cy = r.y0; cy <= r.y1; ++cy) {
        for (std::int32_t cx = r.x0; cx <= r.x1; ++cx) {
            const std::int32_t cell = cy * cellsX + cx;
            for (std::int32_t a = cellStart[cell]; a < cellStart[cell + 1]; ++a) {
                const std::int32_t i = cellItems[a];
                if (queryStamps[i] == queryStamp) continue;
                if (filtered && (filters[i].category & categories) == 0) continue;
                if (!boxes[i].Overlaps(box)) continue;
                queryStamps[i] = queryStamp;
                fn(i);
            }
        }
    }
}

}  // namespace qv
