#pragma once
// Scales a group laid out for a screen designHeight units tall to the UI
// root's real height, so that on every phone a group keeps its share of the
// screen's height (1 when the root is designHeight tall). With
// byWidthRate it is also scaled by the game's width ratio (widthRateFull),
// so it keeps its share of the screen's width instead, as the top bar and
// the dialogs do. It fits when it starts and again in the first frame after
// the root's height changed.
#include "engine/core/Component.h"

namespace quelvar {

class FitToDesignHeight : public qv::Component {
public:
    float designHeight = 1024;
    bool byWidthRate = false;

    void Start() override { Fit(); }
    void Update() override { Fit(); }
    void Fit();
    float Scale() const { return scale; }

private:
    int fittedHeight = 0;
    float fittedRate = 0;
    float scale = 1;
};

}  // namespace quelvar
