#include "engine/physics/SpatialGrid2D.h"

#include <algorithm>
#include <cmath>

namespace qv {

std::int32_t SpatialGrid2D::CellX(float x) const {
    float f = (x - origin.x) * inverseCell;
    // Written so that NaN lands in cell 0: a broken transform must not index out of the grid.
    if (!(f >= 0)) return 0;
    if (f >= static_cast<float>(cellsX - 1)) return cellsX - 1;
    return static_cast<std::int32_t>(f);
}

std::int32_t SpatialGrid2D::CellY(float y) const {
    float f = (y - origin.y) * inverseCell;
    if (!(f >= 0)) return 0;
    if (f >= static_cast<float>(cellsY - 1)) return cellsY - 1;
    return static_cast<std::int32_t>(f);
}

SpatialGrid2D::CellRange SpatialGrid2D::RangeOf(const Aabb2D& box) const {
    return {CellX(box.min.x), CellY(box.min.y), CellX(box.max.x), CellY(box.max.y)};
}

void SpatialGrid2D::Build(std::span<const Aabb2D> items) {
    boxes.assign(items.begin(), items.end());
    ranges.resize(boxes.size());
    if (queryStamps.size() < boxes.size()) queryStamps.resize(boxes.size(), 0u);
    cellItems.clear();
    if (boxes.empty()) {
        cellsX = cellsY = 0;
        cellStart.assign(1, 0);
        return;
    }

    // The grid covers the finite part of the items' bounds.
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const Aabb2D& b : boxes) {
        if (std::isfinite(b.min.x)) lo.x = std::min(lo.x, b.min.x);
        if (std::isfinite(b.min.y)) lo.y = std::min(lo.y, b.min.y);
        if (std::isfinite(b.max.x)) hi.x = std::max(hi.x, b.max.x);
        if (std::isfinite(b.max.y)) hi.y = std::max(hi.y, b.max.y);
    }
    if (!(lo.x <= hi.x)) lo.x = hi.x = 0;
    if (!(lo.y <= hi.y)) lo.y = hi.y = 0;
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    builtCellSize = std::max(cellSize, extent / static_cast<float>(MAX_CELLS_PER_AXIS - 1));
    inverseCell = 1.0f / builtCellSize;
    origin = lo;
    cellsX = std::min(MAX_CELLS_PER_AXIS, static_cast<std::int32_t>((hi.x - lo.x) * inverseCell) + 1);
    cellsY = std::min(MAX_CELLS_PER_AXIS, static_cast<std::int32_t>((hi.y - lo.y) * inverseCell) + 1);

    const std::size_t cellCount = static_cast<std::size_t>(cellsX) * cellsY;
    cellStart.assign(cellCount + 1, 0);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const CellRange r = RangeOf(boxes[i]);
        ranges[i] = r;
        for (std::int32_t cy = r.y0; cy <= r.y1; ++cy)
            for (std::int32_t cx = r.x0; cx <= r.x1; ++cx) ++cellStart[cy * cellsX + cx + 1];
    }
    for (std::size_t c = 0; c < cellCount; ++c) cellStart[c + 1] += cellStart[c];
    cellItems.resize(static_cast<std::size_t>(cellStart[cellCount]));
    // Fill from the back so that each cell's start ends where it began and
    // items stay in index order within a cell.
    for (std::size_t n = boxes.size(); n-- > 0;) {
        const CellRange& r = ranges[n];
        for (std::int32_t cy = r.y0; cy <= r.y1; ++cy)
            for (std::int32_t cx = r.x0; cx <= r.x1; ++cx) {
                const std::int32_t cell = cy * cellsX + cx;
                cellItems[--cellStart[cell + 1]] = static_cast<std::int32_t>(n);
            }
    }
    // cellStart[c + 1] now holds the start of cell c; shift the offsets down by one.
    for (std::size_t c = 0; c < cellCount; ++c) cellStart[c] = cellStart[c + 1];
    cellStart[cellCount] = static_cast<std::int32_t>(cellItems.size());
}

}  // namespace qv
