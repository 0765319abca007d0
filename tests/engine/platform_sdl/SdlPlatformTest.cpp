// The run loop with a real SDL window on the hidden video driver.
#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/platform_sdl/SdlTestScene.h"
#include "tests/support/TempFolder.h"

using namespace qv;

namespace {

class Counter : public Component {
public:
    void Update() override { ++updates; }
    void OnApplicationQuit() override { quit = true; }
    int updates = 0;
    bool quit = false;
};

class SdlPlatformTest : public test::NoDisplayTest {};

TEST_F(SdlPlatformTest, RunsFramesIntoTheWindowUntilQuit) {
    World world;
    Application::SetTargetFrameRate(1000);  // keep the test quick
    auto* counter = world.CreateObject("Counter")->AddComponent<Counter>();
    auto* sprite = world.CreateObject("Ship")->AddComponent<SpriteRenderer>();
    sprite->SetTexture(test::SolidTexture("ship", 16, 255, 255, 255));

    SdlPlatform platform;
    ASSERT_TRUE(platform.Open({.width = 540, .height = 960}));
    // No display: the hidden driver has no accelerated renderer, so the software one stands in.
    EXPECT_FALSE(platform.Accelerated());
    EXPECT_STREQ(platform.RendererName(), "software");
    EXPECT_EQ(Screen::Width() * 16, Screen::Height() * 9);  // portrait 9:16
    EXPECT_EQ(platform.Run(world, 3), 3);
    EXPECT_EQ(counter->updates, 3);
    ASSERT_NE(platform.Backend(), nullptr);
    EXPECT_EQ(platform.Backend()->LastFrame().items, 1);
    EXPECT_EQ(&world.System<RenderSystem>().Backend(), &world.System<RenderSystem>().NullBackend());

    test::TempFolder folder;
    const std::string shot = (folder.Path() / "window.png").string();
    ASSERT_TRUE(platform.SaveScreenshot(shot));
    Image image;
    ASSERT_TRUE(LoadPng(shot, image));
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
    EXPECT_EQ(image.Pixel(270, 480)[0], 255);  // the 16-pixel sprite at the centre
    EXPECT_EQ(image.Pixel(100, 100)[0], 0);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(platform.Run(world), 0);
    EXPECT_TRUE(counter->quit);
}

TEST_F(SdlPlatformTest, ALandscapeWindowIsPillarboxedOnScreenAndInItsScreenshot) {
    World world;
    Application::SetTargetFrameRate(1000);
    auto* sprite = world.CreateObject("Ship")->AddComponent<SpriteRenderer>();
    sprite->SetTexture(test::SolidTexture("ship", 16, 255, 255, 255));
    SdlPlatform platform;
    ASSERT_TRUE(platform.Open({.width = 960, .height = 540}));
    EXPECT_EQ(Screen::Width(), 304);  // the 9:16 area: 304 x 540, 328 pixels in
    EXPECT_EQ(Screen::Height(), 540);
    EXPECT_EQ(platform.Run(world, 2), 2);
    test::TempFolder folder;
    const std::string shot = (folder.Path() / "wide.png").string();
    ASSERT_TRUE(platform.SaveScreenshot(shot));
    Image image;
    ASSERT_TRUE(LoadPng(shot, image));
    ASSERT_EQ(image.width, 960);  // the whole window, bars and all
    EXPECT_EQ(image.Pixel(480, 270)[0], 255);  // the sprite, at the centre of the window
    for (int x : {10, 320, 640, 950}) {
        EXPECT_EQ(image.Pixel(x, 270)[0], 0) << x;  // bars, and the area's own background
        EXPECT_EQ(image.Pixel(x, 270)[3], 255) << x;
    }
}

}  // namespace
