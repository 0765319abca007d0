#pragma once
// The broad phase: a uniform grid rebuilt from scratch every step. Each item
// is listed in every cell its bounds cover (a counting sort, so one pass to
// count and one to fill, no per-cell lists). Rebuilding is cheaper than
// updating when most items move every step, as bullets do. Buffers keep their
// capacity, so a steady scene builds without touching the heap.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Shape2D.h"

namespace qv {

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

    void Build(std::span<const Aabb2D> items);
    int ItemCount() const { return static_cast<int>(boxes.size()); }

    // Calls fn(i, j), i < j, once for every pair of items whose bounds overlap.
    template <typename Fn>
    void ForEachPair(Fn&& fn) const;

    // Calls fn(i) once for every item whose bounds overlap `box`.
    template <typename Fn>
    void Query(const Aabb2D& box, Fn&& fn);

private:
    struct CellRange {
        std::int32_t x0, y0, x1, y1;
    };
    CellRange RangeOf(const Aabb2D& box) const;
    std::int32_t CellX(float x) const;
    std::int32_t CellY(float y) const;

    float cellSize = 1.0f;
    float builtCellSize = 1.0f;
    float inverseCell = 1.0f;
    Vector2 origin;
    std::int32_t cellsX = 0, cellsY = 0;
    std::vector<Aabb2D> boxes;
    std::vector<CellRange> ranges;
    std::vector<std::int32_t> cellStart;  // cellsX * cellsY + 1 offsets into cellItems
    std::vector<std::int32_t> cellItems;
    std::vector<std::uint32_t> queryStamps;  // per item: the last query that reported it
    std::uint32_t queryStamp = 0;
};

// --- templates ---

template <typename Fn>
void SpatialGrid2D::ForEachPair(Fn&& fn) const {
    for (std::int32_t cy = 0; cy < cellsY; ++cy) {
        for (std::int32_t cx = 0; cx < cellsX; ++cx) {
            const std::int32_t cell = cy * cellsX + cx;
            const std::int32_t begin = cellStart[cell], end = cellStart[cell + 1];
            for (std::int32_t a = begin; a + 1 < end; ++a) {
                const std::int32_t i = cellItems[a];
                const Aabb2D& bi = boxes[i];
                const CellRange& ri = ranges[i];
                for (std::int32_t b = a + 1; b < end; ++b) {
                    const std::int32_t j = cellItems[b];
                    if (!bi.Overlaps(boxes[j])) continue;
                    // A pair sharing several cells is reported by the one that holds
                    // the lower-left corner of their common cells.
                    const CellRange& rj = ranges[j];
                    if ((ri.x0 > rj.x0 ? ri.x0 : rj.x0) != cx || (ri.y0 > rj.y0 ? ri.y0 : rj.y0) != cy) continue;
                    fn(i, j);  // items are filled in index order, so i < j
                }
            }
        }
    }
}

template <typename Fn>
void SpatialGrid2D::Query(const Aabb2D& box, Fn&& fn) {
    if (cellsX == 0) return;
    if (++queryStamp == 0) {
        std::fill(queryStamps.begin(), queryStamps.end(), 0u);
        queryStamp = 1;
    }
    const CellRange r = RangeOf(box);
    for (std::int32_t cy = r.y0; cy <= r.y1; ++cy) {
        for (std::int32_t cx = r.x0; cx <= r.x1; ++cx) {
            const std::int32_t cell = cy * cellsX + cx;
            for (std::int32_t a = cellStart[cell]; a < cellStart[cell + 1]; ++a) {
                const std::int32_t i = cellItems[a];
                if (queryStamps[i] == queryStamp || !boxes[i].Overlaps(box)) continue;
                queryStamps[i] = queryStamp;
                fn(i);
            }
        }
    }
}

}  // namespace qv
