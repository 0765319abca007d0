// The menu shell and the common dialogs from the real game, drawn offscreen
// at phone shapes: the top bar spans the top of the screen, the side buttons
// sit on the edges, and each dialog's panel and buttons show in the middle.
// With QUELVAR_SHOT_DIR set the pictures are also written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/render/Png.h"
#include "game/screens/ConfirmDialogParam.h"
#include "game/screens/NotifyPuchaseDialogParam.h"
#include "game/ui/NotifyDialogParam.h"
#include "tests/engine/platform_sdl/SdlTestScene.h"
#include "tests/game/screens/MenuTestKit.h"

using namespace quelvar;
using namespace quelvar::test;

namespace {

struct Shape {
    int width, height;
    const char* name;
};

class MenuScreensOffscreen : public qv::test::NoDisplayTest {
protected:
    qv::Image Shot(MenuLaunch& game, const Shape& shape, const std::string& name) {
        game.Step(40);  // entrances over
        qv::Image image = qv::RenderToImage(game.world, shape.width, shape.height);
        if (const char* dir = std::getenv("QUELVAR_SHOT_DIR")) {
            qv::SavePng(image, std::string(dir) + "/" + name + "-" + shape.name + ".png");
        }
        return image;
    }
    // Pixels brighter than the deep-space background in a box.
    static int Bright(const qv::Image& image, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                const std::uint8_t* p = image.Pixel(x, y);
                n += p[0] + p[1] + p[2] > 330 ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(MenuScreensOffscreen, TheTopBarAndSideButtonsFrameTheScreenAtEveryShape) {
    for (const Shape& shape : {Shape{1080, 1920, "9x16"}, Shape{1080, 2520, "9x21"}, Shape{1536, 2048, "3x4"}}) {
        SCOPED_TRACE(shape.name);
        MenuLaunch game(shape.width, shape.height);
        ASSERT_TRUE(game.RunToStartScreen());
        game.Data().playerData.Crystal = 12500;
        game.Data().playerData.Cash = 340;
        game.Shell().AnimationWalkIn();
        const qv::Image image = Shot(game, shape, "menu-shell");
        ASSERT_EQ(image.width, shape.width);
        const int band = shape.height / 14;
        // The bar's rim and counters across the top, left and right halves.
        EXPECT_GT(Bright(image, 0, 0, shape.width / 2, band), shape.width * band / 200);
        EXPECT_GT(Bright(image, shape.width / 2, 0, shape.width / 2, band), shape.width * band / 200);
        // The side buttons on both edges, above the middle.
        const int sideW = shape.width / 7, sideY = shape.height / 4;
        EXPECT_GT(Bright(image, 0, sideY, sideW, shape.height / 4), 100) << "left column";
        EXPECT_GT(Bright(image, shape.width - sideW, sideY, sideW, shape.height / 4), 100) << "right column";
    }
}

TEST_F(MenuScreensOffscreen, EachCommonDialogShowsItsPanelAndButtonsInTheMiddle) {
    struct Dialog {
        DialogIndex index;
        const char* name;
        std::shared_ptr<DialogParams> params;
    } dialogs[] = {
        {DialogIndex::NotifyDialog, "dialog-notify",
         std::make_shared<NotifyDialogParam>("Ship Unlocked", "Your new ship is ready!\nSelect it and take it into battle.")},
        {DialogIndex::ConfirmDialog, "dialog-confirm",
         std::make_shared<ConfirmDialogParam>("Confirmation", "Spend 500 crystals on a shield?", nullptr, "Buy")},
        {DialogIndex::RateDialog, "dialog-rate", nullptr},
        {DialogIndex::BackOptionDialog, "dialog-exit", nullptr},
        {DialogIndex::NotifyPurchaseDialog, "dialog-purchase",
         std::make_shared<NotifyPuchaseDialogParam>("Confirmation", "Do you want to buy this ship for 12000 crystals?",
                                                    "quelvar.ship.2", nullptr)},
        {DialogIndex::AlertPurchaseDialog, "dialog-not-enough-crystals", nullptr},
    };
    for (const Shape& shape : {Shape{1080, 1920, "9x16"}, Shape{1080, 2520, "9x21"}}) {
        MenuLaunch game(shape.width, shape.height);
        ASSERT_TRUE(game.RunToStartScreen());
        game.Shell().AnimationWalkIn();
        for (const Dialog& d : dialogs) {
            SCOPED_TRACE(std::string(d.name) + " " + shape.name);
            DialogManager::Show(d.index, d.params);
            const qv::Image image = Shot(game, shape, d.name);
            // The panel's rim and its texts in the middle third; the dim cover around it.
            const int midY = shape.height / 3;
            EXPECT_GT(Bright(image, shape.width / 6, midY, shape.width * 2 / 3, midY), shape.width * midY / 150);
            DialogManager::Hide();
            qv::Time::SetTimeScale(1);
        }
    }
}

}  // namespace
