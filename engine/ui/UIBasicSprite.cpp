/*
 * Crops a picture to its fill amount and draws it as one quad. The widget's rectangle and the
 * texture rectangle are cut by the same fraction at the same end, so the picture is cut off rather
 * than squeezed.
 */
#include "engine/ui/UIBasicSprite.h"

#include "engine/ui/UIDrawContext.h"

namespace qv {

void UIBasicSprite::SetFillAmount(float value) {
    fillAmount = math::Clamp01(value);
}

Rect UIBasicSprite::FilledRect() const {
    Rect r = LocalRect();
    if (fillDirection == UIFillDirection::Horizontal) {
        const float w = r.width * fillAmount;
        // Width 200 filled to 0.25 leaves 50; inverted, x moves by 150 so the right edge stays in
        // place.
        if (invertFill) r.x += r.width - w;
        r.width = w;
    } else {
        const float h = r.height * fillAmount;
        if (invertFill) r.y += r.height - h;
        r.height = h;
    }
    return r;
}

Rect UIBasicSprite::FilledUv(const Rect& uv) const {
    Rect out = uv;
    if (fillDirection == UIFillDirection::Horizontal) {
        const float w = uv.width * fillAmount;
        if (invertFill) out.x += uv.width - w;
        out.width = w;
    } else {
        // Texture rows run top to bottom: filling from the bottom keeps the
        // lower part of the uv rectangle.
        const float h = uv.height * fillAmount;
        // The test is the reverse of FilledRect's, whose y grows upwards. For y 0, height 1 and
        // fill 0.25, y becomes 0.75 and the bottom quarter is kept.
        if (!invertFill) out.y += uv.height - h;
        out.height = h;
    }
    return out;
}

void UIBasicSprite::DrawPicture(const UIDrawContext& context, TextureId texture, const Rect& uv) const {
    // Texture 0 stands for no picture, and an empty fill would give a quad without area.
    if (texture == 0 || fillAmount <= 0) return;
    context.AddQuad(transform(), FilledRect(), texture, FilledUv(uv), FinalColor());
}

}  // namespace qv
