#pragma once
// A block of text. The text may carry colour markup (see UIMarkup); the
// label lays it out into lines at its font size:
// - ResizeFreely: no wrapping; the widget takes the size of the text;
// - ResizeHeight: wraps at the widget's width; the height follows the lines;
// - ClampContent: wraps at the width and drops the lines below its height.
// A line is fontSize + spacingY high. Coloured stretches keep their own
// colour and take the label's alpha; the rest takes the label's colour.
#include <string>
#include <vector>

#include "engine/ui/UIMarkup.h"
#include "engine/ui/UITextLayout.h"
#include "engine/ui/UIWidget.h"

namespace qv {

enum class UILabelOverflow { ResizeFreely, ResizeHeight, ClampContent };
// Automatic aligns by the pivot: left pivots left, right pivots right.
enum class UITextAlignment { Automatic, Left, Center, Right };
enum class UILabelEffect { None, Shadow, Outline };

class UILabel : public UIWidget {
public:
    const std::string& Text() const { return text; }
    void SetText(std::string value);
    float FontSize() const { return fontSize; }
    void SetFontSize(float value);
    const std::string& Font() const { return font; }
    void SetFont(std::string value);
    UILabelOverflow Overflow() const { return overflow; }
    void SetOverflow(UILabelOverflow value);
    UITextAlignment Alignment() const { return alignment; }
    void SetAlignment(UITextAlignment value) { alignment = value; }
    // The alignment in effect (Automatic resolved by the pivot).
    UITextAlignment EffectiveAlignment() const;
    float SpacingY() const { return spacingY; }
    void SetSpacingY(float value);
    int MaxLineCount() const { return maxLineCount; }
    void SetMaxLineCount(int value);
    bool SupportEncoding() const { return supportEncoding; }
    void SetSupportEncoding(bool value);

    UILabelEffect Effect() const { return effect; }
    void SetEffect(UILabelEffect value) { effect = value; }
    Color EffectColor() const { return effectColor; }
    void SetEffectColor(Color value) { effectColor = value; }
    Vector2 EffectDistance() const { return effectDistance; }
    void SetEffectDistance(Vector2 value) { effectDistance = value; }

    // The text without markup, unbroken.
    std::string PlainText() const;
    // The text as shown: without markup, wrapped lines joined by '\n'.
    std::string ProcessedText() const;
    const std::vector<UITextSpan>& Spans() const;
    const std::vector<UITextLine>& Lines() const;
    float LineHeight() const { return fontSize + spacingY; }
    // Width of the widest line and height of all lines.
    Vector2 PrintedSize() const;
    // The x of a line's start inside the widget's rectangle (by alignment).
    float LineOffset(const UITextLine& line) const;

    // Lays the text out again now (font metrics changed under it).
    void MarkAsChanged();

    // One text run per coloured stretch of each line, placed by its top-left.
    void Draw(const UIDrawContext& context) const override;

protected:
    void OnDimensionsChanged() override;

private:
    void Relayout();
    void EnsureLayout() const;

    std::string text;
    float fontSize = 20;
    std::string font;
    UILabelOverflow overflow = UILabelOverflow::ResizeHeight;
    UITextAlignment alignment = UITextAlignment::Automatic;
    float spacingY = 0;
    int maxLineCount = 0;
    bool supportEncoding = true;
    UILabelEffect effect = UILabelEffect::None;
    Color effectColor = Color::Black();
    Vector2 effectDistance{1, 1};

    std::vector<UITextSpan> spans;
    std::vector<UITextLine> lines;
    int metricsVersion = -1;
    bool laying = false;
};

}  // namespace qv
