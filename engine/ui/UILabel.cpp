/*
 * Turns a string into laid-out lines and draws them. Setters that affect the layout call Relayout,
 * which parses the text into spans, breaks them into lines and, in the resizing modes, sets the
 * widget's size from the result. Spans and Lines, and through Lines also Draw, lay out again first
 * when the font metrics version has changed. The laying flag keeps the resize from starting
 * another layout.
 */
#include "engine/ui/UILabel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIDrawContext.h"
#include "engine/ui/UITextMetrics.h"

namespace qv {

void UILabel::SetText(std::string value) {
    // metricsVersion is -1 until the first layout, so setting an empty text on a new label still
    // lays it out.
    if (value == text && metricsVersion >= 0) return;
    text = std::move(value);
    Relayout();
}

void UILabel::SetFontSize(float value) {
    fontSize = std::max(1.0f, value);
    Relayout();
}

void UILabel::SetFont(std::string value) {
    font = std::move(value);
    Relayout();
}

void UILabel::SetOverflow(UILabelOverflow value) {
    overflow = value;
    Relayout();
}

void UILabel::SetSpacingY(float value) {
    spacingY = value;
    Relayout();
}

void UILabel::SetMaxLineCount(int value) {
    maxLineCount = std::max(0, value);
    Relayout();
}

void UILabel::SetSupportEncoding(bool value) {
    supportEncoding = value;
    Relayout();
}

void UILabel::MarkAsChanged() {
    Relayout();
}

void UILabel::OnDimensionsChanged() {
    if (!laying) Relayout();
}

UITextAlignment UILabel::EffectiveAlignment() const {
    if (alignment != UITextAlignment::Automatic) return alignment;
    // Automatic follows the horizontal pivot offset: 0 gives Left, 0.5 Center and 1 Right.
    const float px = PivotOffset().x;
    return px < 0.25f ? UITextAlignment::Left
                      : (px > 0.75f ? UITextAlignment::Right : UITextAlignment::Center);
}

void UILabel::Relayout() {
    if (laying) return;
    laying = true;
    metricsVersion = UITextMetrics::Version();
    if (supportEncoding) {
        uimarkup::ParseInto(text, spans);
    } else if (text.empty()) {
        spans.clear();
    } else {
        // Reuses the first span and its string buffer; tint and colour are reset because an
        // earlier markup parse may have left them set.
        spans.resize(1);
        spans[0].text.assign(text);
        spans[0].tinted = false;
        spans[0].color = {};
    }
    UITextLayoutSettings settings;
    settings.fontSize = fontSize;
    settings.font = font;
    settings.maxWidth = overflow == UILabelOverflow::ResizeFreely ? 0 : Width();
    settings.maxLines = maxLineCount;
    // The last line needs no spacing below it, hence the added spacingY: height 45, font size 20
    // and spacing 5 give 50 / 25 = 2 lines. The 1e-4 keeps float rounding from turning that into
    // 1.
    if (overflow == UILabelOverflow::ClampContent) {
        // As many whole lines as the height holds, at least one.
        const int fit =
            std::max(1, static_cast<int>(std::floor((Height() + spacingY) / LineHeight() + 1e-4f)));
        settings.maxLines = maxLineCount > 0 ? std::min(maxLineCount, fit) : fit;
    }
    uitext::LayoutInto(spans, settings, lines);
    const Vector2 printed = PrintedSize();
    if (overflow == UILabelOverflow::ResizeFreely) {
        // Rounded up, so that the widget is not smaller than its text.
        SetDimensions(std::ceil(printed.x), std::ceil(printed.y));
    } else if (overflow == UILabelOverflow::ResizeHeight) {
        SetDimensions(Width(), std::ceil(printed.y));
    }
    laying = false;
}

// A const getter may thus resize the widget, and references taken earlier from Spans or Lines then
// show the new layout.
void UILabel::EnsureLayout() const {
    if (metricsVersion != UITextMetrics::Version()) const_cast<UILabel*>(this)->Relayout();
}

const std::vector<UITextSpan>& UILabel::Spans() const {
    EnsureLayout();
    return spans;
}

const std::vector<UITextLine>& UILabel::Lines() const {
    EnsureLayout();
    return lines;
}

std::string UILabel::PlainText() const {
    return supportEncoding ? uimarkup::Strip(text) : text;
}

std::string UILabel::ProcessedText() const {
    std::string out;
    for (const auto& line : Lines()) {
        if (&line != &lines.front()) out += '\n';
        out += line.Text();
    }
    return out;
}

// An empty text still counts as one line. Three lines at font size 20 with spacing 4 are 3 * 20 +
// 2 * 4 = 68 high.
Vector2 UILabel::PrintedSize() const {
    float widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.width);
    const auto count = static_cast<float>(std::max<std::size_t>(1, lines.size()));
    return {widest, count * fontSize + (count - 1) * spacingY};
}

float UILabel::LineOffset(const UITextLine& line) const {
    switch (EffectiveAlignment()) {
        case UITextAlignment::Right:
            return Width() - line.width;
        case UITextAlignment::Center:
            return (Width() - line.width) * 0.5f;
        default:
            return 0;
    }
}

void UILabel::Draw(const UIDrawContext& context) const {
    const auto& laidOut = Lines();
    const Rect r = LocalRect();
    const float pixels = context.PixelScale(transform());
    const float alpha = FinalAlpha();
    TextStyle style;
    style.fontSize = fontSize * pixels;
    style.effect = effect == UILabelEffect::Shadow    ? TextEffect::Shadow
                   : effect == UILabelEffect::Outline ? TextEffect::Outline
                                                      : TextEffect::None;
    style.effectColor = effectColor;
    // The shadow or outline fades together with the label.
    style.effectColor.a *= alpha;
    style.effectDistance = {effectDistance.x * pixels, -effectDistance.y * pixels};
    // LineOffset has already applied the label's alignment, so each run is placed by its top-left
    // corner.
    style.align = TextAlign::Left;
    style.verticalAlign = TextVerticalAlign::Top;
    for (std::size_t i = 0; i < laidOut.size(); ++i) {
        const UITextLine& line = laidOut[i];
        const float top = r.YMax() - static_cast<float>(i) * LineHeight();
        const float left = r.x + LineOffset(line);
        for (const UITextRun& run : line.runs) {
            // Markup colours keep their own alpha, faded like the label.
            style.color = run.tinted ? run.color : GetColor();
            // Untinted runs take the final alpha in place of their colour's own; a tag alpha of
            // 0.5 under a final alpha of 0.5 gives 0.25.
            style.color.a = run.tinted ? run.color.a * alpha : alpha;
            context.list.AddText(context.layer, run.text, context.ToScreen(transform(), {left + run.x, top}),
                                 style);
        }
    }
}

}  // namespace qv
