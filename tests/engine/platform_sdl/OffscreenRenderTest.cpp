// A small scene drawn offscreen with no display: sprite and text pixels land
// where the camera puts them, and the screenshot file is a valid PNG.
#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/platform_sdl/SdlTestScene.h"
#include "tests/support/TempFolder.h"

using namespace qv;

namespace {

// Draws a label through the draw list, as the UI toolkit does.
class Label : public IRenderSource {
public:
    void SubmitDraws(DrawList& list) override {
        TextStyle style;
        style.fontSize = 64;
        style.color = Color::White();
        style.align = TextAlign::Center;
        style.effect = TextEffect::Outline;
        style.effectDistance = {3, 3};
        list.AddText({SortingLayers::Find("UI"), 0, DrawSpace::Screen}, "Quelvar 1,250", {540, 1700}, style);
    }
};

class OffscreenRenderTest : public test::NoDisplayTest {
protected:
    void SetUp() override {
        NoDisplayTest::SetUp();
        GameObject* cam = world.CreateObject("Main Camera");
        cam->AddComponent<Camera>()->SetBackgroundColor({0.1f, 0.1f, 0.2f, 1});
        // A 1-unit red square (100 x 100 pixels) two units left of and three below the centre.
        auto* ship = world.CreateObject("Ship")->AddComponent<SpriteRenderer>();
        ship->SetTexture(test::SolidTexture("red", 100, 230, 20, 20));
        ship->transform().SetPosition({-2, -3, 0});
        world.System<RenderSystem>().AddSource(&label);
    }
    World world;
    Label label;
};

TEST_F(OffscreenRenderTest, SpriteAndTextDrawWhereTheCameraPutsThem) {
    SdlFrameStats stats;
    const Image image = RenderToImage(world, 1080, 1920, &stats);
    ASSERT_EQ(image.width, 1080);
    ASSERT_EQ(image.height, 1920);
    const std::uint8_t background[3] = {26, 26, 51};
    // The square's centre: (540 - 200, 960 - 300) in screen pixels from the
    // bottom-left, so image row 1920 - 660.
    const std::uint8_t* centre = image.Pixel(340, 1260);
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 60);
    EXPECT_EQ(test::CountDiffering(image, 300, 1220, 80, 80, background), 80 * 80);
    EXPECT_EQ(test::CountDiffering(image, 250, 1200, 40, 40, background), 0);  // just left of it
    // The label: centred at x 540, its top at 1700 (row 220), 64-pixel glyphs.
    const int textPixels = test::CountDiffering(image, 240, 220, 600, 90, background);
    EXPECT_GT(textPixels, 2000);
    EXPECT_LT(textPixels, 600 * 90 / 2);  // glyphs, not a filled box
    EXPECT_EQ(test::CountDiffering(image, 0, 0, 1080, 200, background), 0);
    EXPECT_EQ(stats.textDraws, 1);
}

TEST_F(OffscreenRenderTest, RunOffscreenStepsTheWorldAndSavesAValidPng) {
    test::TempFolder folder;
    const std::string path = (folder.Path() / "frame.png").string();
    const int before = world.Time().frameCount;
    ASSERT_TRUE(SdlPlatform::RunOffscreen(world, 5, path, 540, 960));
    EXPECT_EQ(world.Time().frameCount, before + 5);
    const PngInfo info = ReadPngInfo(path);
    ASSERT_TRUE(info.valid) << info.error;
    EXPECT_EQ(info.width, 540);
    EXPECT_EQ(info.height, 960);
    EXPECT_EQ(info.colorType, 6);
    Image back;
    ASSERT_TRUE(LoadPng(path, back));
    // Still 100 pixels per unit on the smaller screen: the square is centred
    // at (270 - 200, 480 - 300) from the bottom-left.
    EXPECT_GT(back.Pixel(70, 960 - 180)[0], 200);
    EXPECT_EQ(back.Pixel(170, 960 - 180)[0], 26);
    EXPECT_EQ(back.Pixel(10, 10)[2], 51);
}

}  // namespace
