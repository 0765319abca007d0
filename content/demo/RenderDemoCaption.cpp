/*
 * Draws a title and a body below it on a panel sized to fit both. Text is measured in pixels but
 * placed in world units, so SubmitDraws divides each measured size by the view's pixels per unit.
 * Configure belongs before the first SubmitDraws: the cached sizes are renewed when the scale or
 * the measurer changes, not when the text does.
 */
#include "content/demo/RenderDemoCaption.h"

#include <algorithm>

#include "content/demo/RenderDemoArt.h"
#include "engine/core/Log.h"
#include "engine/render/TextMeasure.h"

namespace quelvar::content::render_demo {

using namespace qv;

namespace {
constexpr Color TITLE_COLOR{1.0f, 0.82f, 0.4f, 1};
constexpr Color BODY_COLOR{0.91f, 0.93f, 1.0f, 1};
constexpr Color PANEL_COLOR{0.02f, 0.03f, 0.1f, 0.62f};
constexpr float LINE_GAP = 0.12f;  // world units between the title and the body
}  // namespace

void DemoCaption::Configure(std::string titleText, std::string bodyText) {
    title = std::move(titleText);
    body = std::move(bodyText);
}

void DemoCaption::Awake() {
    panelSprite = Sprites::Find(DemoArt::PANEL);
    if (panelSprite == nullptr) Log::Error("[RenderDemo] The caption panel's sprite is missing");
    titleStyle.color = TITLE_COLOR;
    bodyStyle.color = BODY_COLOR;
    bodyStyle.lineSpacing = 1.1f;
}

void DemoCaption::Measure(float pixelsPerUnit) {
    // measuredAt starts at -1 and SubmitDraws passes only positive scales, so the first call
    // measures.
    if (pixelsPerUnit == measuredAt && TextMeasure::Version() == measuredVersion) return;
    measuredAt = pixelsPerUnit;
    measuredVersion = TextMeasure::Version();
    // At 100 pixels per unit the title's font is 50 pixels and the body's 36.
    titleStyle.fontSize = TITLE_SIZE * pixelsPerUnit;
    bodyStyle.fontSize = BODY_SIZE * pixelsPerUnit;
    titleBlock = TextMeasure::Measure(title, titleStyle);
    bodyBlock = TextMeasure::Measure(body, bodyStyle);
}

void DemoCaption::SubmitDraws(DrawList& list) {
    const ViewTransform& v = list.View();
    const float ppu = v.PixelsPerUnit();
    if (ppu <= 0) return;
    Measure(ppu);
    const float halfHeight = v.orthographicSize;
    const float halfWidth = v.screenHeight > 0 ? halfHeight * v.screenWidth / v.screenHeight : halfHeight;
    const Vector2 topLeft{v.center.x - halfWidth + MARGIN + PADDING,
                          v.center.y + halfHeight - MARGIN - PADDING};
    const float titleHeight = titleBlock.y / ppu;
    const Vector2 bodyAt{topLeft.x, topLeft.y - titleHeight - LINE_GAP};
    const float width = std::max(titleBlock.x, bodyBlock.x) / ppu;
    const float height = titleHeight + LINE_GAP + bodyBlock.y / ppu;
    // The y axis points up, so the rectangle starts at its bottom-left corner; taking PADDING off
    // again leaves its outer edges MARGIN from the view's.
    panel = {topLeft.x - PADDING, topLeft.y - height - PADDING, width + 2 * PADDING, height + 2 * PADDING};

    // Without the sprite the panel is left out and the text is still drawn.
    if (panelSprite != nullptr) {
        DrawLayer under = Layer();
        under.order -= 1;
        // The middle of the white square only: its edges blur into the atlas' padding.
        Rect uv = panelSprite->UvRect();
        uv = {uv.x + uv.width * 0.25f, uv.y + uv.height * 0.25f, uv.width * 0.5f, uv.height * 0.5f};
        list.AddRect(under, panelSprite->texture, panel, uv, PANEL_COLOR);
    }
    list.AddText(Layer(), title, topLeft, titleStyle);
    list.AddText(Layer(), body, bodyAt, bodyStyle);
}

}  // namespace quelvar::content::render_demo
