#pragma once
// Pins a widget to an edge or a corner of the visible area, given by the
// view manager's two viewport markers. It waits until the end of its first
// frame (the markers are placed by then) and sets its local position once:
//   TopLeft / BottomRight: the marker's local position;
//   Left / Right: the marker's x, y 0;  Top / Bottom: x 0, the marker's y;
//   TopRight: right x, top y;  BottomLeft: left x, bottom y;  Center: origin.
// The widget's parent is expected to share the markers' space (a view's or
// the menu shell's own layer, unscaled); anchor a group and lay out its
// children inside it.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/routine/Behaviour.h"
#include "engine/routine/Routine.h"

namespace quelvar {

enum class Side : int32_t {
    BottomLeft = 0,
    Left = 1,
    TopLeft = 2,
    Top = 3,
    TopRight = 4,
    Right = 5,
    BottomRight = 6,
    Bottom = 7,
    Center = 8,
};

class CustomAnchor : public qv::Behaviour {
public:
    Side side = Side::Center;

    void Start() override;
    // The local position `side` gives for markers at these local positions.
    static qv::Vector3 PositionFor(Side side, qv::Vector3 topLeft, qv::Vector3 bottomRight);

private:
    qv::Routine AnchorAtEndOfFrame();
    void Apply();
};

}  // namespace quelvar
