#pragma once
// A recycling list: a fixed set of row objects (its children) that stand in
// for a longer list. Rows sit itemSize apart along the scroll view's axis;
// when a row scrolls more than half the set's length out of the panel's
// view it jumps to the other end and onInitializeItem fills it for its new
// place. A row's real index is its position / itemSize: right of the start
// 0, 1, 2, ... for horizontal lists, and downwards 0, -1, -2, ... for
// vertical ones. With minIndex < maxIndex rows only go where the real index
// stays within [minIndex, maxIndex] (a vertical list of n rows: minIndex
// = 1 - n, maxIndex = 0, and row k of the data has real index -k); with
// minIndex == maxIndex the list has no ends.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Rect.h"

namespace qv {

class GameObject;
class Transform;
class UIPanel;
class UIScrollView;

class UIWrapContent : public Component {
public:
    float itemSize = 100;
    int minIndex = 0;
    int maxIndex = 0;
    std::function<void(GameObject& row, int wrapIndex, int realIndex)> onInitializeItem;

    // Start runs SetUp; a subclass that fills rows later overrides Start.
    void Start() override { SetUp(); }
    void LateUpdate() override { WrapContent(); }

    // Finds the panel and scroll view, takes the children as rows, sorts them
    // along the axis, lines them up from the start and fills each one.
    virtual void SetUp();
    void SortBasedOnScrollMovement();
    void SortAlphabetically();
    // Moves rows that left the view to the other end and refills them.
    void WrapContent();

    bool IsHorizontal() const;
    int RealIndexOf(const Transform& row) const;
    const std::vector<Ref<Transform>>& Rows() const { return rows; }
    // The whole row range in the panel's space, when the list has ends.
    bool RangeBounds(Rect& panelSpace) const;

protected:
    virtual void UpdateItem(Transform& row, int wrapIndex);
    void ResetChildPositions();

private:
    void CollectRows();
    bool InRange(int realIndex) const;

    std::vector<Ref<Transform>> rows;
    Ref<UIPanel> panel;
    Ref<UIScrollView> scroll;
    bool horizontal = false;
};

}  // namespace qv
