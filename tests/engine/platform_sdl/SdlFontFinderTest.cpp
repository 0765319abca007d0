// Fonts found through fontconfig: every script of the game's languages is
// covered, and a script nothing covers is reported clearly.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlFontFinder.h"

using namespace qv;

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(SdlFontFinder, TheDefaultFamiliesAreFoundAndCoverEveryScriptOfTheGame) {
    LogCapture log;
    const std::vector<std::string> files =
        fontfinder::FindFaceFiles(fontfinder::DefaultFamilies(), fontfinder::GameScripts());
    EXPECT_FALSE(log.HasErrors());
    ASSERT_EQ(files.size(), 3u);  // the three families, none added for a script
    EXPECT_TRUE(EndsWith(files[0], "NotoSans-Regular.ttf")) << files[0];
    EXPECT_TRUE(EndsWith(files[1], "NotoSansThai-Regular.ttf")) << files[1];
    EXPECT_TRUE(EndsWith(files[2], "DejaVuSans.ttf")) << files[2];
}

TEST(SdlFontFinder, AMissingFamilyIsSkippedAndItsScriptFoundElsewhere) {
    LogCapture log;
    const std::vector<std::string> files =
        fontfinder::FindFaceFiles({"No Such Family Anywhere", "DejaVu Sans"}, {{"Thai", U'\u0E01'}});
    EXPECT_EQ(log.Count("[SdlFonts] The font family No Such Family Anywhere is not installed"), 1);
    ASSERT_EQ(files.size(), 2u);  // DejaVu, then a font that has Thai
    EXPECT_TRUE(EndsWith(files[0], "DejaVuSans.ttf"));
    EXPECT_FALSE(log.HasErrors());
}

TEST(SdlFontFinder, AScriptNoInstalledFontCoversIsAClearErrorAndTheRestStays) {
    LogCapture log;
    // A private-use character of the last plane: no font draws it.
    const std::vector<std::string> files =
        fontfinder::FindFaceFiles({"DejaVu Sans"}, {{"Private", U'\U0010FFFD'}});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(log.Count("[SdlFonts] No installed font covers Private text; it is drawn with the fallback font's "
                        "missing-glyph boxes (install fonts-noto-core)"),
              1);
}

}  // namespace
