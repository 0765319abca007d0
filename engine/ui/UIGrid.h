#pragma once
// Lays its children out in cells: along x first (Horizontal) or y first
// (Vertical), starting a new line after maxPerLine cells (0: one line).
// Lines go right and down from the grid's transform; the pivot shifts the
// whole block (TopLeft: the first cell sits on the transform).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIMath.h"

namespace qv {

class Transform;

enum class UIGridArrangement { Horizontal, Vertical };
enum class UIGridSorting { None, Alphabetic, Horizontal, Vertical, Custom };

class UIGrid : public Component {
public:
    UIGridArrangement arrangement = UIGridArrangement::Horizontal;
    UIGridSorting sorting = UIGridSorting::None;
    UIPivot pivot = UIPivot::TopLeft;
    int maxPerLine = 0;
    float cellWidth = 200;
    float cellHeight = 200;
    bool hideInactive = true;
    // Set to lay out again on the next Update.
    bool repositionNow = false;
    std::function<bool(const Transform&, const Transform&)> onCustomSort;  // "a before b"
    std::function<void()> onReposition;

    // The children that take cells, in cell order.
    std::vector<Transform*> GetChildList() const;
    void Reposition();

    void Start() override;
    void Update() override;
};

}  // namespace qv
