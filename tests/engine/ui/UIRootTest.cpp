// The root's virtual size on portrait phones and its screen mapping.
#include <gtest/gtest.h>

#include "UITestScene.h"

using namespace qv;
using namespace qv::test;

namespace {

// Checks that a UIRoot keeps one side of its virtual size as set and derives the other from the
// screen's aspect, then that it converts between screen pixels, local units and world positions.
// The screen size is set through a static call rather than on the World, so each test sets it
// before making its root.
struct SizeCase {
    UIScaling scaling;
    int manual;  // the kept side
    int screenWidth, screenHeight;
    int expectedWidth, expectedHeight;
};

class UIRootSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(UIRootSizeTest, KeepsTheScreenAspect) {
    const SizeCase c = GetParam();
    World world;
    Screen::SetSize(c.screenWidth, c.screenHeight);
    UIRoot* root = world.CreateObject("UIRoot")->AddComponent<UIRoot>();
    root->SetScaling(c.scaling);
    // Only the kept side is set, so the other expected value has to come from the screen: 1280
    // high on 1080 x 2220 gives 622.7, cut to 622.
    if (c.scaling == UIScaling::FixedWidth) {
        root->SetManualWidth(c.manual);
    } else {
        root->SetManualHeight(c.manual);
    }
    EXPECT_EQ(root->ManualWidth(), c.expectedWidth);
    EXPECT_EQ(root->ManualHeight(), c.expectedHeight);
    // The kept side spans the screen exactly.
    const float kept = c.scaling == UIScaling::FixedWidth ? c.screenWidth : c.screenHeight;
    // Measured on the kept side because the derived one has lost its fraction: 640 / 1080 is
    // 0.5926 units per pixel, but 1137 / 1920 is 0.5922.
    EXPECT_FLOAT_EQ(root->PixelSizeAdjustment() * kept, static_cast<float>(c.manual));
}

INSTANTIATE_TEST_SUITE_P(PortraitPhones, UIRootSizeTest,
                         ::testing::Values(
                             // 640 x 1920 / 1080 = 1137.8, 640 x 2220 / 1080 = 1315.6: the integer part.
                             SizeCase{UIScaling::FixedWidth, 640, 1080, 1920, 640, 1137},
                             SizeCase{UIScaling::FixedWidth, 640, 1080, 2220, 640, 1315},
                             SizeCase{UIScaling::FixedWidth, 768, 1080, 1920, 768, 1365},
                             SizeCase{UIScaling::FixedWidth, 768, 1080, 2220, 768, 1578},
                             SizeCase{UIScaling::FixedHeight, 1280, 1080, 1920, 720, 1280},
                             SizeCase{UIScaling::FixedHeight, 1280, 1080, 2220, 622, 1280},
                             SizeCase{UIScaling::FixedHeight, 1024, 768, 1024, 768, 1024}));

TEST(UIRootTest, FollowsAScreenChangeAtOnce) {
    World world;
    Screen::SetSize(1080, 1920);
    UIRoot* root = world.CreateObject("UIRoot")->AddComponent<UIRoot>();
    // With no SetScaling call, the heights below hold only if a new root keeps its width.
    root->SetManualWidth(640);
    EXPECT_EQ(root->ManualHeight(), 1137);
    Screen::SetSize(1080, 2220);
    // No world step comes between, so the new height may not wait for a frame.
    EXPECT_EQ(root->ManualHeight(), 1315);
    Screen::SetSize(1080, 1920);
}

TEST(UIRootTest, MapsScreenPixelsToUnitsAndWorldAndBack) {
    World world;
    Screen::SetSize(1080, 1920);
    GameObject* go = world.CreateObject("UIRoot");
    UIRoot* root = go->AddComponent<UIRoot>();
    root->SetManualWidth(540);  // two pixels per unit
    // Local origin is the screen centre, so the far corner is (1080 - 540) / 2 = 270 and (1920 -
    // 960) / 2 = 480.
    EXPECT_EQ(root->ScreenToLocal({540, 960}), Vector2(0, 0));
    EXPECT_EQ(root->ScreenToLocal({1080, 1920}), Vector2(270, 480));
    EXPECT_EQ(root->ScreenToLocal({0, 0}), Vector2(-270, -480));
    // A moved and scaled root moves the world, not the screen mapping.
    go->transform().SetLocalPosition({10, 20, 0});
    go->transform().SetLocalScale({0.5f, 0.5f, 1});
    const Vector3 world1 = root->ScreenToWorld({1080, 1920});
    // The corner's local (270, 480) is halved by the scale, then shifted by the position.
    EXPECT_NEAR(world1.x, 10 + 135, 1e-3);
    EXPECT_NEAR(world1.y, 20 + 240, 1e-3);
    const Vector2 back = root->WorldToScreen(world1);
    EXPECT_NEAR(back.x, 1080, 1e-3);
    EXPECT_NEAR(back.y, 1920, 1e-3);
}

}  // namespace
