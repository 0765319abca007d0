#include "engine/physics/SpatialGrid2D.h"

#include <cmath>

#include "engine/core/Log.h"

namespace qv {

namespace {
// The buffers are emptied and refilled every step; grown to twice what ran
// short, the counts a battle wanders through soon fit for good. Half again was
// too little: a long battle's particle grid still met a new high (and so an
// allocation) after some forty thousand frames.
void GrowFor(std::vector<std::int32_t>& buffer, std::size_t needed) {
    if (buffer.capacity() < needed) buffer.reserve(needed * 2);
}
}  // namespace

void SpatialGrid2D::Build(std::span<const Aabb2D> items, std::span<const GridFilter> itemFilters) {
    boxes = items;
    filters = itemFilters.size() == items.size() ? itemFilters : std::span<const GridFilter>{};
    if (!itemFilters.empty() && itemFilters.size() != items.size())
        Log::Error("[Physics2D] Grid filters do not match its items; building without them");
    ranges.resize(boxes.size());
    if (queryStamps.size() < boxes.size()) queryStamps.resize(boxes.size(), 0u);
    cellItems.clear();
    if (boxes.empty()) {
        cellsX = cellsY = 0;
        cellStart.assign(1, 0);
        return;
    }

    // The grid covers the finite part of the items' bounds. A step's boxes
    // are nearly always all finite: one pass of plain minima and maxima
    // finds their cover (the comparisons pass a NaN over, as the careful
    // pass below does), and the innermost sides tell whether any side was
    // infinite. Only then are the boxes gone over side by side.
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    Vector2 innerLo{-INFINITY, -INFINITY}, innerHi{INFINITY, INFINITY};
    for (const Aabb2D& b : boxes) {
        lo.x = std::min(lo.x, b.min.x), lo.y = std::min(lo.y, b.min.y);
        hi.x = std::max(hi.x, b.max.x), hi.y = std::max(hi.y, b.max.y);
        innerLo.x = std::max(innerLo.x, b.min.x), innerLo.y = std::max(innerLo.y, b.min.y);
        innerHi.x = std::min(innerHi.x, b.max.x), innerHi.y = std::min(innerHi.y, b.max.y);
    }
    bool unbounded = false;
    const bool allFinite = std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y) &&
                           std::isfinite(innerLo.x) && std::isfinite(innerLo.y) && std::isfinite(innerHi.x) &&
                           std::isfinite(innerHi.y);
    if (!allFinite) {
        lo = {INFINITY, INFINITY}, hi = {-INFINITY, -INFINITY};
        for (const Aabb2D& b : boxes) {
            if (std::isfinite(b.min.x)) lo.x = std::min(lo.x, b.min.x);
            if (std::isfinite(b.min.y)) lo.y = std::min(lo.y, b.min.y);
            if (std::isfinite(b.max.x)) hi.x = std::max(hi.x, b.max.x);
            if (std::isfinite(b.max.y)) hi.y = std::max(hi.y, b.max.y);
            // An infinite side reaches past any cover; a NaN one meets nothing anyway.
            unbounded = unbounded || std::isinf(b.min.x) || std::isinf(b.min.y) || std::isinf(b.max.x) ||
                        std::isinf(b.max.y);
        }
    }
    cover = unbounded ? Aabb2D{{-INFINITY, -INFINITY}, {INFINITY, INFINITY}} : Aabb2D{lo, hi};
    if (!(lo.x <= hi.x)) lo.x = hi.x = 0;
    if (!(lo.y <= hi.y)) lo.y = hi.y = 0;
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    builtCellSize = std::max(cellSize, extent / static_cast<float>(MAX_CELLS_PER_AXIS - 1));
    inverseCell = 1.0f / builtCellSize;
    origin = lo;
    cellsX = std::min(MAX_CELLS_PER_AXIS, static_cast<std::int32_t>((hi.x - lo.x) * inverseCell) + 1);
    cellsY = std::min(MAX_CELLS_PER_AXIS, static_cast<std::int32_t>((hi.y - lo.y) * inverseCell) + 1);

    // Count into cellStart[c + 1], sum up, then fill each cell from its end
    // down: afterwards cellStart[c + 1] holds where cell c starts.
    const std::size_t cellCount = static_cast<std::size_t>(cellsX) * cellsY;
    GrowFor(cellStart, cellCount + 2);
    cellStart.assign(cellCount + 2, 0);
    std::int32_t* count = cellStart.data() + 1;
    const std::size_t n = boxes.size();
    const std::int32_t stride = cellsX;  // a local: the stores below could otherwise alias the member
    for (std::size_t i = 0; i < n; ++i) {
        const CellRange r = RangeOf(boxes[i]);
        ranges[i] = r;
        for (std::int32_t cy = r.y0; cy <= r.y1; ++cy)
            for (std::int32_t cx = r.x0; cx <= r.x1; ++cx) ++count[cy * stride + cx];
    }
    for (std::size_t c = 1; c <= cellCount; ++c) cellStart[c] += cellStart[c - 1];
    // cellStart[c + 1] is now the end of cell c.
    GrowFor(cellItems, static_cast<std::size_t>(cellStart[cellCount]));
    cellItems.resize(static_cast<std::size_t>(cellStart[cellCount]));
    std::int32_t* cursor = cellStart.data() + 1;
    std::int32_t* filled = cellItems.data();
    for (std::size_t i = n; i-- > 0;) {
        const CellRange r = ranges[i];
        for (std::int32_t cy = r.y0; cy <= r.y1; ++cy)
            for (std::int32_t cx = r.x0; cx <= r.x1; ++cx)
                filled[--cursor[cy * stride + cx]] = static_cast<std::int32_t>(i);
    }
    // Filling from the back leaves each cell's items in index order and
    // cellStart[c + 1] at the start of cell c; drop the leading slot.
    cellStart.erase(cellStart.begin());
    cellStart[cellCount] = static_cast<std::int32_t>(cellItems.size());
    std::int32_t fullest = 0;
    for (std::size_t c = 0; c < cellCount; ++c) fullest = std::max(fullest, cellStart[c + 1] - cellStart[c]);
    if (runStarts.size() < static_cast<std::size_t>(fullest) + 1)
        runStarts.resize(static_cast<std::size_t>(fullest) + 1);
}

}  // namespace qv
