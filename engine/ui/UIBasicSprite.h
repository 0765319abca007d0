#pragma once
// What sprites and textures share: a picture stretched over the widget's
// rectangle, optionally filled only in part (progress bars, timers).
#include "engine/render/Texture.h"
#include "engine/ui/UIWidget.h"

namespace qv {

enum class UIFillDirection { Horizontal, Vertical };

class UIBasicSprite : public UIWidget {
public:
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    UIFillDirection FillDirection() const { return fillDirection; }
    void SetFillDirection(UIFillDirection value) { fillDirection = value; }
    // Fills from the right / top instead of the left / bottom.
    bool InvertFill() const { return invertFill; }
    void SetInvertFill(bool value) { invertFill = value; }

    // The part of the rectangle drawn, in the widget's space, and the matching
    // part of a texture rectangle (origin top-left).
    Rect FilledRect() const;
    Rect FilledUv(const Rect& uv) const;

    // Sizes the widget to its picture's pixel size (no picture: unchanged).
    virtual void MakePixelPerfect() = 0;

protected:
    void DrawPicture(const UIDrawContext& context, TextureId texture, const Rect& uv) const;

private:
    float fillAmount = 1;
    UIFillDirection fillDirection = UIFillDirection::Horizontal;
    bool invertFill = false;
};

}  // namespace qv
