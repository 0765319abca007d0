// What a player sees of an ad: drawn offscreen, the overlay hides the game
// screen behind it edge to edge, and its card and close button show.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdService.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/render/Png.h"
#include "engine/ui/UI.h"
#include "tests/engine/platform_sdl/SdlTestScene.h"
#include "tests/support/TempFolder.h"

using namespace qv;

namespace {

class AdOverlayOffscreenTest : public test::NoDisplayTest {
protected:
    void TearDown() override {
        AdService::SetConfig({});
        Paths::ResetOverrides();
    }
    test::TempFolder data;
    World world;
    HeadlessRuntime runtime{world, {.dataFolder = data.Path()}};
};

TEST_F(AdOverlayOffscreenTest, AnInterstitialHidesTheScreenBehindItWithItsCloseButtonShowing) {
    AdService::SetConfig({.loadSeconds = 0, .interstitialSeconds = 0.5f});
    GameObject* ui = world.CreateObject("UIRoot");
    auto* root = ui->AddComponent<UIRoot>();
    root->SetManualWidth(768);
    ui->AddComponent<UICamera>();
    // The game screen: bright green everywhere.
    auto* game = world.CreateObject("Game", &ui->transform())->AddComponent<UITexture>();
    game->SetDimensions(2000, 3000);
    test::SolidTexture("green", 8, 25, 230, 50);
    game->SetTextureName("green");

    InterstitialAd ad("unit");
    ad.LoadAd({});
    runtime.RunFrames(2);
    ASSERT_TRUE(ad.IsLoaded());
    ad.Show();
    runtime.RunFrames(40);
    ASSERT_TRUE(AdService::Of(&world)->CurrentOverlay()->CloseShown());

    const Image image = RenderToImage(world, 1080, 1920);
    ASSERT_EQ(image.width, 1080);
    if (const char* dir = std::getenv("QUELVAR_SHOT_DIR")) SavePng(image, std::string(dir) + "/ad-interstitial.png");
    auto greenish = [&](int x, int y) {
        const std::uint8_t* p = image.Pixel(x, y);
        return p[1] > 150 && p[0] < 120;
    };
    // The backdrop lets only a hint of the game through (94 % opaque).
    for (auto [x, y] : {std::pair{2, 2}, {1077, 2}, {2, 1917}, {1077, 1917}, {540, 60}}) {
        EXPECT_FALSE(greenish(x, y)) << x << "," << y;
        EXPECT_LT(image.Pixel(x, y)[1], 70) << x << "," << y;
    }
    // The red close button below the card.
    const std::uint8_t* close = image.Pixel(540, 960 + static_cast<int>((1366 * 0.25f + 40) * 1080 / 768.0f) - 10);
    EXPECT_GT(close[0], 180);
    EXPECT_LT(close[1], 100);
}

}  // namespace
