#pragma once
// The demo's text: a title and a greeting in each of the eight languages the
// game ships in, on a dark see-through panel pinned to the view's top-left
// corner. Sizes are in world units, so the block keeps its place and size on
// any screen. The body is one text run, so the whole block costs two draws.
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace quelvar::content::render_demo {

class DemoCaption final : public qv::Renderer {
public:
    static constexpr float MARGIN = 0.3f;      // world units from the view's edges
    static constexpr float PADDING = 0.22f;    // panel round the text
    static constexpr float TITLE_SIZE = 0.5f;  // world units: a line's font size
    static constexpr float BODY_SIZE = 0.36f;

    void Configure(std::string title, std::string body);
    void Awake() override;
    void SubmitDraws(qv::DrawList& list) override;
    const std::string& Body() const { return body; }
    // The panel as last drawn, in world units.
    qv::Rect LastPanel() const { return panel; }

private:
    // Measured again only when the font size or the measurer changes.
    void Measure(float pixelsPerUnit);

    std::string title, body;
    const qv::Sprite* panelSprite = nullptr;
    qv::TextStyle titleStyle, bodyStyle;
    qv::Vector2 titleBlock, bodyBlock;  // pixels
    float measuredAt = -1;
    int measuredVersion = -1;
    qv::Rect panel;
};

}  // namespace quelvar::content::render_demo
