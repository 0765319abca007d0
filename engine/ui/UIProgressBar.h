#pragma once
// A value from 0 to 1 shown by a foreground widget: a sprite or texture is
// filled to the value, any other widget is sized to it (a share of the
// size it had when the bar first drew it). With numberOfSteps > 1 the value
// snaps to that many evenly spaced steps.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qv {

class UIWidget;

enum class UIProgressFill { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class UIProgressBar : public Component {
public:
    Ref<UIWidget> foregroundWidget;
    UIProgressFill fillDirection = UIProgressFill::LeftToRight;
    int numberOfSteps = 0;
    // Run after every change of value; `current` is the bar.
    std::vector<std::function<void()>> onChange;
    static UIProgressBar* current;

    float Value() const { return value; }
    void SetValue(float v);
    // Redraws the foreground for the current value.
    virtual void ForceUpdate();

    void Start() override;

protected:
    bool IsHorizontal() const {
        return fillDirection == UIProgressFill::LeftToRight || fillDirection == UIProgressFill::RightToLeft;
    }
    bool IsInverted() const {
        return fillDirection == UIProgressFill::RightToLeft || fillDirection == UIProgressFill::TopToBottom;
    }

private:
    float value = 1;
    Vector2 fullSize;
    bool hasFullSize = false;
};

}  // namespace qv
