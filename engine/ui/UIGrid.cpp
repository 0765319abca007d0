/*
 * Places a grid's children in cells by writing their local positions. Reposition asks GetChildList
 * for the children in cell order, gives each a column and a row, then shifts the whole block by
 * the pivot. It runs from Start, and from an Update that finds repositionNow set.
 */
#include "engine/ui/UIGrid.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace qv {

// The sorts are stable, so children with equal keys keep their hierarchy order.
std::vector<Transform*> UIGrid::GetChildList() const {
    std::vector<Transform*> list;
    const Transform& t = transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Transform* child = t.GetChild(i);
        if (child->gameObject().IsDestroyed()) continue;
        // ActiveSelf looks at the child alone, so a grid under an inactive parent still lays out
        // its children.
        if (hideInactive && !child->gameObject().ActiveSelf()) continue;
        list.push_back(child);
    }
    switch (sorting) {
        case UIGridSorting::Alphabetic:
            std::stable_sort(list.begin(), list.end(), [](const Transform* a, const Transform* b) {
                return a->gameObject().Name() < b->gameObject().Name();
            });
            break;
        case UIGridSorting::Horizontal:
            std::stable_sort(list.begin(), list.end(), [](const Transform* a, const Transform* b) {
                return a->LocalPosition().x < b->LocalPosition().x;
            });
            break;
        case UIGridSorting::Vertical:
            std::stable_sort(list.begin(), list.end(), [](const Transform* a, const Transform* b) {
                return a->LocalPosition().y > b->LocalPosition().y;
            });
            break;
        case UIGridSorting::Custom:
            if (onCustomSort) {
                std::stable_sort(list.begin(), list.end(), [this](const Transform* a, const Transform* b) {
                    return onCustomSort(*a, *b);
                });
            }
            break;
        case UIGridSorting::None:
            break;
    }
    return list;
}

void UIGrid::Reposition() {
    // Cleared first, so that a request made by onReposition survives until the next Update.
    repositionNow = false;
    const auto list = GetChildList();
    const int perLine = maxPerLine > 0 ? maxPerLine : static_cast<int>(std::max<std::size_t>(1, list.size()));
    int lastColumn = 0, lastRow = 0;  // of the block, for the pivot
    std::vector<Vector2> cells;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // With maxPerLine 3 and Horizontal, child 4 gets along 1 and across 1: the cell (200,
        // -200) at the default size.
        int along = static_cast<int>(i) % perLine, across = static_cast<int>(i) / perLine;
        const int column = arrangement == UIGridArrangement::Horizontal ? along : across;
        const int row = arrangement == UIGridArrangement::Horizontal ? across : along;
        lastColumn = std::max(lastColumn, column);
        lastRow = std::max(lastRow, row);
        cells.push_back({column * cellWidth, -row * cellHeight});
    }
    const Vector2 po = uimath::PivotOffset(pivot);
    // Five children at 3 per line end at column 2, row 1; a pivot offset of (0.5, 0.5) then shifts
    // by (200, -100) and cell 0 lands on (-200, 100).
    const Vector2 shift{math::Lerp(0.0f, lastColumn * cellWidth, po.x),
                        math::Lerp(-lastRow * cellHeight, 0.0f, po.y)};
    for (std::size_t i = 0; i < list.size(); ++i) {
        const float z = list[i]->LocalPosition().z;
        list[i]->SetLocalPosition({cells[i].x - shift.x, cells[i].y - shift.y, z});
    }
    // Called through a copy, so the handler may replace onReposition while it runs.
    if (auto callback = onReposition) callback();
}

void UIGrid::Start() {
    Reposition();
}

void UIGrid::Update() {
    if (repositionNow) Reposition();
}

}  // namespace qv
