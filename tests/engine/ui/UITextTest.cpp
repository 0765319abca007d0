// Colour markup and line breaking of labels.
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;
using namespace qv::test;

namespace {

constexpr Color RED{1, 0, 0, 1};
constexpr Color GREEN{0, 1, 0, 1};

UITextSpan Plain(std::string text) {
    return {std::move(text), false, {}};
}
UITextSpan Tinted(std::string text, Color c) {
    return {std::move(text), true, c};
}

struct MarkupCase {
    const char* text;
    std::vector<UITextSpan> spans;
};

class MarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTest, SplitsIntoColouredSpans) {
    const MarkupCase& c = GetParam();
    EXPECT_EQ(uimarkup::Parse(c.text), c.spans) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Tags, MarkupTest,
    ::testing::Values(MarkupCase{"plain", {Plain("plain")}},
                      MarkupCase{"a[FF0000]b[-]c", {Plain("a"), Tinted("b", RED), Plain("c")}},
                      MarkupCase{"[ff0000]lower case hex[-]", {Tinted("lower case hex", RED)}},
                      MarkupCase{"[00FF0080]half", {Tinted("half", Color{0, 1, 0, 128.0f / 255})}},
                      // Colours nest: [-] returns to the colour outside.
                      MarkupCase{"[FF0000]r[00FF00]g[-]r[-]n",
                                 {Tinted("r", RED), Tinted("g", GREEN), Tinted("r", RED), Plain("n")}},
                      // Unterminated, wrong length, not hexadecimal: shown as written.
                      MarkupCase{"[FF0000 open", {Plain("[FF0000 open")}},
                      MarkupCase{"[FF00]short", {Plain("[FF00]short")}},
                      MarkupCase{"[FF00000]seven", {Plain("[FF00000]seven")}},
                      MarkupCase{"[GGHHII]x", {Plain("[GGHHII]x")}},
                      MarkupCase{"[b]bold?[/b]", {Plain("[b]bold?[/b]")}},
                      MarkupCase{"x[FF0000", {Plain("x[FF0000")}},
                      // A stray [-] is a tag with nothing to close.
                      MarkupCase{"a[-]b", {Plain("ab")}}));

TEST(MarkupTest, StripsAndEncodes) {
    EXPECT_EQ(uimarkup::Strip("[FFCC00]12k[-] CRYSTALS [oops]"), "12k CRYSTALS [oops]");
    EXPECT_EQ(uimarkup::EncodeColor({1, 0.8f, 0, 1}), "[FFCC00]");
    EXPECT_EQ(uimarkup::EncodeColor({0, 0, 1, 0.5f}), "[0000FF80]");
    EXPECT_EQ(uimarkup::Parse(uimarkup::EncodeColor(GREEN) + "go[-]"),
              (std::vector<UITextSpan>{Tinted("go", GREEN)}));
}

// Font size 10: every code point advances 5.5 units.
std::vector<std::string> Wrap(const std::string& text, float width) {
    UITextLayoutSettings settings;
    settings.fontSize = 10;
    settings.maxWidth = width;
    std::vector<std::string> out;
    for (const auto& line : uitext::Layout(uimarkup::Parse(text), settings)) {
        if (width > 0) {
            EXPECT_LE(line.width, width + 1e-3f) << line.Text();
        }
        out.push_back(line.Text());
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(TextLayoutTest, BreaksAtSpacesAndInsideLongWords) {
    // 60 units hold 10 characters (55); the 11th (60.5) does not fit.
    EXPECT_EQ(Wrap("hello world foo", 60), (Lines{"hello", "world foo"}));
    EXPECT_EQ(Wrap("abcdefghijklmnopqrstuvwxy", 60), (Lines{"abcdefghij", "klmnopqrst", "uvwxy"}));
    EXPECT_EQ(Wrap("go abcdefghijklmno", 60), (Lines{"go", "abcdefghij", "klmno"}));
    EXPECT_EQ(Wrap("ten chars! next", 55), (Lines{"ten chars!", "next"}));  // exactly at the limit fits
    EXPECT_EQ(Wrap("one\ntwo three", 0), (Lines{"one", "two three"}));
    EXPECT_EQ(Wrap("a  b", 0), (Lines{"a  b"}));
    EXPECT_EQ(Wrap("", 60), (Lines{""}));
}

TEST(TextLayoutTest, ColouredRunsSurviveBreaksAndCountOnlyShownCharacters) {
    UITextLayoutSettings settings;
    settings.fontSize = 10;
    settings.maxWidth = 60;
    // The markup takes no room: "[FF0000]" does not count towards the width.
    const auto lines = uitext::Layout(uimarkup::Parse("ab [FF0000]red words[-] ok"), settings);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_EQ(lines[0].runs[0].text, "ab ");
    EXPECT_FALSE(lines[0].runs[0].tinted);
    EXPECT_EQ(lines[0].runs[1].text, "red");
    EXPECT_EQ(lines[0].runs[1].color, RED);
    EXPECT_FLOAT_EQ(lines[0].runs[1].x, 3 * 5.5f);
    EXPECT_EQ(lines[1].Text(), "words ok");
    EXPECT_TRUE(lines[1].runs[0].tinted);
    EXPECT_FALSE(lines[1].runs[1].tinted);
}

TEST(TextLayoutTest, CountsCodePointsNotBytes) {
    UITextLayoutSettings settings;
    settings.fontSize = 10;
    const auto lines = uitext::Layout(uimarkup::Parse("\xC3\xA9t\xC3\xA9"), settings);  // "été"
    EXPECT_FLOAT_EQ(lines[0].width, 3 * 5.5f);
}

class UILabelTest : public ::testing::Test {
protected:
    UITestScene scene;
    UILabel* label = scene.Add<UILabel>("Label", nullptr, {0, 0}, {60, 10}, 0, false);
};

TEST_F(UILabelTest, ResizesItsHeightToTheWrappedLines) {
    label->SetFontSize(10);
    label->SetSpacingY(2);
    label->SetText("[FF0000]hello[-] world foo");
    EXPECT_EQ(label->PlainText(), "hello world foo");
    EXPECT_EQ(label->ProcessedText(), "hello\nworld foo");
    EXPECT_FLOAT_EQ(label->Height(), 22);  // two lines of 10 with 2 between
    EXPECT_FLOAT_EQ(label->Width(), 60);
    label->SetWidth(200);  // everything fits on one line now
    EXPECT_EQ(label->ProcessedText(), "hello world foo");
    EXPECT_FLOAT_EQ(label->Height(), 10);
}

TEST_F(UILabelTest, ResizeFreelyTakesTheTextsSizeAndClampDropsLines) {
    label->SetFontSize(10);
    label->SetOverflow(UILabelOverflow::ResizeFreely);
    label->SetText("free text");
    EXPECT_FLOAT_EQ(label->Width(), std::ceil(9 * 5.5f));
    EXPECT_FLOAT_EQ(label->Height(), 10);

    label->SetOverflow(UILabelOverflow::ClampContent);
    label->SetDimensions(60, 25);  // room for two lines
    label->SetText("one two three four five six");
    EXPECT_EQ(label->Lines().size(), 2u);
    EXPECT_FLOAT_EQ(label->Height(), 25);
}

TEST_F(UILabelTest, AlignsLinesByAlignmentOrPivot) {
    label->SetFontSize(10);
    label->SetDimensions(100, 10);
    label->SetText("abcd");  // 22 wide
    const auto& line = label->Lines()[0];
    label->SetPivot(UIPivot::Left);
    EXPECT_FLOAT_EQ(label->LineOffset(line), 0);
    label->SetPivot(UIPivot::Right);
    EXPECT_FLOAT_EQ(label->LineOffset(line), 78);
    label->SetAlignment(UITextAlignment::Center);
    EXPECT_FLOAT_EQ(label->LineOffset(line), 39);
}

TEST_F(UILabelTest, LaysOutAgainWhenTheMetricsChange) {
    label->SetFontSize(10);
    label->SetText("hello world");  // 60.5 wide: two lines
    EXPECT_EQ(label->Lines().size(), 2u);
    UITextMetrics::SetAdvanceFunction([](char32_t, float size, std::string_view) { return size * 0.5f; });
    EXPECT_EQ(label->Lines().size(), 1u);  // 55 wide now
    UITextMetrics::SetAdvanceFunction({});
    EXPECT_EQ(label->Lines().size(), 2u);
}

// A battle's score and crystal labels change every few frames; relaying them
// must not touch the heap once the label has held text of that shape. Markup,
// several runs and two lines are included so that every reused buffer counts.
TEST_F(UILabelTest, ChangingTextOfTheSameShapeAllocatesNothing) {
    label->SetFontSize(10);
    label->SetOverflow(UILabelOverflow::ResizeHeight);
    UITextMetrics::SetAdvanceFunction([](char32_t, float size, std::string_view) { return size * 0.5f; });
    auto text = [](int n) {
        return "[FFD700]score[-] " + std::to_string(100000 + n) + " crystals and more " + std::to_string(n % 7);
    };
    label->SetText(text(0));
    ASSERT_GE(label->Lines().size(), 2u);
    ASSERT_GE(label->Lines()[0].runs.size(), 2u);
    // Made outside the count and handed over: the caller's strings are not the label's.
    std::vector<std::string> texts;
    for (int n = 1; n <= 50; ++n) texts.push_back(text(n));
    const std::string last = uimarkup::Strip(texts.back());
    std::size_t allocations = 0;
    {
        AllocationCounter counter;
        for (std::string& t : texts) label->SetText(std::move(t));
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    std::string shown;  // the lines joined at the spaces they broke at
    for (const UITextLine& line : label->Lines()) shown += (shown.empty() ? "" : " ") + line.Text();
    UITextMetrics::SetAdvanceFunction({});
    EXPECT_EQ(shown, last);
}

}  // namespace
