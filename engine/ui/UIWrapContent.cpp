/*
 * Keeps a small set of row objects under the visible part of a long list by moving them in whole
 * lengths of the set. SetUp finds the panel and the axis, sorts and lines up the children, then
 * wraps them once; after that LateUpdate wraps them every frame. A row's position is the only
 * record of its real index, so each move sets the position first and calls UpdateItem afterwards.
 * The rows are those collected at the last sort, so children added later join at the next one.
 */
#include "engine/ui/UIWrapContent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIWidget.h"

namespace qv {

bool UIWrapContent::IsHorizontal() const {
    return horizontal;
}

bool UIWrapContent::InRange(int realIndex) const {
    return minIndex == maxIndex || (minIndex <= realIndex && realIndex <= maxIndex);
}

int UIWrapContent::RealIndexOf(const Transform& row) const {
    const Vector3 p = row.LocalPosition();
    // Rounding to the nearest index absorbs small drift in the position: 299.9 with an itemSize of
    // 100 is 3, where truncation would give 2.
    return static_cast<int>(std::lround((horizontal ? p.x : p.y) / itemSize));
}

void UIWrapContent::SetUp() {
    panel = UIPanel::Find(gameObject());
    scroll = gameObject().GetComponentInParent<UIScrollView>();
    // Set before the sort, which orders and places the rows along this axis; without a scroll view
    // the list is vertical.
    horizontal = scroll && scroll->movement == UIScrollMovement::Horizontal;
    SortBasedOnScrollMovement();
    WrapContent();
}

void UIWrapContent::CollectRows() {
    rows.clear();
    const Transform& t = transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Transform* child = t.GetChild(i);
        if (!child->gameObject().IsDestroyed()) rows.emplace_back(child);
    }
}

void UIWrapContent::SortBasedOnScrollMovement() {
    CollectRows();
    const bool h = horizontal;
    std::stable_sort(rows.begin(), rows.end(), [h](const Ref<Transform>& a, const Ref<Transform>& b) {
        const Vector3 pa = a->LocalPosition(), pb = b->LocalPosition();
        // Vertical lists run downwards, so the highest row comes first; rows at equal positions
        // keep their child order.
        return h ? pa.x < pb.x : pa.y > pb.y;
    });
    ResetChildPositions();
}

void UIWrapContent::SortAlphabetically() {
    CollectRows();
    std::stable_sort(rows.begin(), rows.end(), [](const Ref<Transform>& a, const Ref<Transform>& b) {
        // Names compare character by character, so "Row10" sorts before "Row2".
        return a->gameObject().Name() < b->gameObject().Name();
    });
    ResetChildPositions();
}

void UIWrapContent::ResetChildPositions() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Transform* row = rows[i].Get();
        if (row == nullptr) continue;
        const float along = static_cast<float>(i) * itemSize;
        const float z = row->LocalPosition().z;
        // Position across the axis is reset to 0 and z is kept. With an itemSize of 100, the third
        // row of a vertical list lands at y = -200, real index -2.
        row->SetLocalPosition(horizontal ? Vector3{along, 0, z} : Vector3{0, -along, z});
        UpdateItem(*row, static_cast<int>(i));
    }
}

void UIWrapContent::UpdateItem(Transform& row, int wrapIndex) {
    // Calls a copy, so the callback may replace onInitializeItem while it runs.
    if (auto callback = onInitializeItem) callback(row.gameObject(), wrapIndex, RealIndexOf(row));
}

void UIWrapContent::WrapContent() {
    const UIPanel* p = panel.Get();
    if (p == nullptr || rows.empty()) return;
    // The middle of the panel's view, in the list's own space.
    Vector2 centre;
    for (const Vector3& corner : p->WorldClipCorners())
        centre += transform().InverseTransformPoint(corner).XY() * 0.25f;
    // Half the length of the whole set: 5 rows of 100 give extents 250 and span 500.
    const float extents = itemSize * static_cast<float>(rows.size()) * 0.5f;
    const float span = extents * 2;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Transform* row = rows[i].Get();
        if (row == nullptr || row->Parent() != &transform()) continue;  // moved elsewhere by its owner
        Vector3 pos = row->LocalPosition();
        float& along = horizontal ? pos.x : pos.y;
        const float middle = horizontal ? centre.x : centre.y;
        // A long jump of the content may need several hops.
        for (std::size_t hop = 0; hop <= rows.size(); ++hop) {
            // With those numbers, a row 260 below the middle moves up by 500 and ends 240 above
            // it, which is within the extents, so the next hop stops.
            const float distance = along - middle;
            float moved = along;
            if (distance < -extents) {
                moved = along + span;
            } else if (distance > extents) {
                moved = along - span;
            } else {
                break;
            }
            // At an end of the list the row stays where it is and keeps its content, as no slot
            // within the range is free for it on the other side.
            if (!InRange(static_cast<int>(std::lround(moved / itemSize)))) break;
            along = moved;
            // along refers into pos, so this writes the moved coordinate; UpdateItem then reads
            // the new real index from it.
            row->SetLocalPosition(pos);
            UpdateItem(*row, static_cast<int>(i));
        }
    }
}

bool UIWrapContent::RangeBounds(Rect& panelSpace) const {
    const UIPanel* p = panel.Get();
    if (minIndex == maxIndex || p == nullptr || !IsActiveAndEnabled()) return false;
    // A row's extent around its own position, from the widgets it holds.
    Vector2 lo{-itemSize * 0.5f, -itemSize * 0.5f}, hi{itemSize * 0.5f, itemSize * 0.5f};
    // Until a first widget corner replaces them, lo and hi are one itemSize square around the row,
    // which is what remains when no active row holds a widget.
    bool any = false;
    for (const auto& ref : rows) {
        const Transform* row = ref.Get();
        if (row == nullptr || row->Parent() != &transform() || !row->gameObject().ActiveInHierarchy())
            continue;
        const Vector3 origin = row->LocalPosition();
        for (const UIWidget* w : row->gameObject().GetComponentsInChildren<UIWidget>()) {
            for (const Vector3& corner : w->WorldCorners()) {
                // Measured from the row's own position, so rows at different places in the list
                // can share one extent.
                const Vector2 q = (transform().InverseTransformPoint(corner) - origin).XY();
                if (!any) {
                    lo = hi = q;
                    any = true;
                }
                lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
                hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
            }
        }
    }
    const float first = static_cast<float>(minIndex) * itemSize,
                last = static_cast<float>(maxIndex) * itemSize;
    // The range runs from the low edge of the first index to the high edge of the last: vertical,
    // itemSize 100, indices -9 to 0 and lo/hi of -50/50 give y from -950 to 50.
    const Vector2 a = horizontal ? Vector2{first + lo.x, lo.y} : Vector2{lo.x, first + lo.y};
    const Vector2 b = horizontal ? Vector2{last + hi.x, hi.y} : Vector2{hi.x, last + hi.y};
    const Vector3 pa = p->transform().InverseTransformPoint(transform().TransformPoint(a));
    const Vector3 pb = p->transform().InverseTransformPoint(transform().TransformPoint(b));
    // The change of space may swap the two corners, for instance under a negative scale, so min
    // and max are taken again.
    panelSpace = Rect::FromMinMax({std::min(pa.x, pb.x), std::min(pa.y, pb.y)},
                                  {std::max(pa.x, pb.x), std::max(pa.y, pb.y)});
    return true;
}

}  // namespace qv
