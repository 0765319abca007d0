#pragma once
// Keeps the view manager's two viewport markers on the corners of the
// visible area: viewportTopLeft at (-width / 2, height / 2) and
// viewportBottomRight at (width / 2, -height / 2) of the UI root's virtual
// size, in the space of the manager's object (which sits at the root's
// centre). Placed when it wakes and again in the first frame after the
// root's size changed, before any anchor reads them at the end of a frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace qv {
class UIRoot;
}

namespace quelvar {

class ViewManager;

class ViewportMarkers : public qv::Component {
public:
    qv::Ref<ViewManager> manager;

    void Awake() override { Place(); }
    void Update() override { Place(); }
    void Place();

private:
    int placedWidth = 0, placedHeight = 0;
};

}  // namespace quelvar
