#pragma once
// A progress bar the finger sets: pressing or dragging on the slider's
// collider puts the value where the finger is along its track: the widget on
// the slider's object, or else the foreground widget.
#include "engine/ui/UIEventHandler.h"
#include "engine/ui/UIProgressBar.h"

namespace qv {

class UISlider : public UIProgressBar, public UIEventHandler {
public:
    void OnPress(bool pressed) override;
    void OnDrag(Vector2 delta) override;

private:
    void SetFromTouch();
};

}  // namespace qv
