// Labels add up the advances of single characters, so a lone space must
// measure its real advance through the SDL fonts (line layout trims it).
#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/render/TextMeasure.h"

using namespace qv;

TEST(SdlTextMeasure, ALoneSpaceHasItsAdvanceAndCharactersAddUpToTheirWord) {
    SdlOffscreenTarget target(64, 64);  // installs the real font measurer while it lives
    ASSERT_TRUE(target.Valid());
    TextStyle style;
    style.fontSize = 40;
    const float space = TextMeasure::Measure(" ", style).x;
    EXPECT_GT(space, 4.0f);
    const float a = TextMeasure::Measure("a", style).x, b = TextMeasure::Measure("b", style).x;
    const float word = TextMeasure::Measure("a b", style).x;
    EXPECT_NEAR(a + space + b, word, 3.0f);
}
