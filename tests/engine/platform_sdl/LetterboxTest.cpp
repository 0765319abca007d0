// The game area in windows of every shape.
#include <gtest/gtest.h>

#include "engine/platform/sdl/Letterbox.h"

using namespace qv;

namespace {

TEST(Letterbox, TheGameAreaFitsEveryWindowShape) {
    struct Case {
        int width, height;
        GameArea area;
    } cases[] = {
        {1920, 1080, {656, 0, 608, 1080}},  // landscape: pillarboxed
        {1080, 1920, {0, 0, 1080, 1920}},   // 9:16 fills the window
        {768, 1366, {0, 0, 768, 1366}},     // a hair narrower than 9:16: still whole
        {1080, 2400, {0, 0, 1080, 2400}},   // a tall phone (9:20) whole
        {1080, 3000, {0, 240, 1080, 2520}}, // taller than 9:21: bars above and below
        {1000, 1000, {218, 0, 563, 1000}},  // square: (1000 - 563) / 2 rounds down
        {0, 500, {0, 0, 0, 0}},             // a window without size has no area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const GameArea a = letterbox::Fit(c.width, c.height);
        EXPECT_EQ(a.x, c.area.x);
        EXPECT_EQ(a.y, c.area.y);
        EXPECT_EQ(a.width, c.area.width);
        EXPECT_EQ(a.height, c.area.height);
    }
}

TEST(Letterbox, TheFirstWindowIsNinetyPercentOfTheDisplayHeightAtNineBySixteen) {
    struct Case {
        int displayWidth, displayHeight, width, height;
    } cases[] = {
        {1920, 1080, 547, 972},  // the 540 x 960 window of old would not even fit a 768-pixel screen
        {1366, 768, 389, 691},
        {2560, 1440, 729, 1296},
        {600, 1400, 540, 960},  // a narrow display limits the width instead
    };
    for (const Case& c : cases) {
        const letterbox::Size size = letterbox::FirstWindow(c.displayWidth, c.displayHeight);
        EXPECT_EQ(size.width, c.width) << c.displayWidth << "x" << c.displayHeight;
        EXPECT_EQ(size.height, c.height) << c.displayWidth << "x" << c.displayHeight;
        EXPECT_LE(size.height, c.displayHeight * 0.9);
    }
}

TEST(Letterbox, OutputPositionsBecomeScreenPositionsFromTheBottomLeftOfTheArea) {
    const GameArea area{656, 0, 608, 1080};
    EXPECT_EQ(area.OutputToScreen(656, 1080), (Vector2{0, 0}));
    EXPECT_EQ(area.OutputToScreen(960, 540), (Vector2{304, 540}));
    EXPECT_EQ(area.OutputToScreen(0, 0), (Vector2{0, 1080}));  // from a bar: the nearest edge
    EXPECT_TRUE(area.Contains(656, 0));
    EXPECT_FALSE(area.Contains(655, 10));
    EXPECT_FALSE(area.Contains(1264, 10));
}

}  // namespace
