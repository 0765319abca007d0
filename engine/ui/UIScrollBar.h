#pragma once
// A progress bar whose foreground is a thumb: it covers barSize of the
// track (the widget on the bar's object) and slides along it with the
// value. A vertical bar's value 0 puts the thumb at the top. The thumb is a
// child of the track's object.
#include "engine/ui/UIProgressBar.h"

namespace qv {

class UIScrollBar : public UIProgressBar {
public:
    float BarSize() const { return barSize; }
    void SetBarSize(float value);
    void ForceUpdate() override;

private:
    float barSize = 1;
};

}  // namespace qv
