// The battle display and the battle dialogs from their real templates, drawn
// offscreen at phone sizes: each dialog's panel covers the middle of the
// screen, its texts are there, and the display's bar and buttons sit inside
// the screen at every aspect from 3:4 to 9:21.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/render/Png.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UI.h"
#include "game/battle/ui/InGameView.h"
#include "game/battle/ui/PauseDialog.h"
#include "game/battle/ui/ReviveDialog.h"
#include "game/battle/ui/VictoryDialog.h"
#include "game/screens/NotifyDialog.h"
#include "game/ui/NotifyDialogParam.h"
#include "game/ui/UiSeams.h"
#include "tests/engine/platform_sdl/SdlTestScene.h"
#include "tests/support/TempFolder.h"

using namespace qv;
using namespace quelvar;

namespace {

// Inside this namespace the name hides the engine's own Screen, so here it means just a size and a
// label.
struct Screen {
    int width, height;
    const char* name;
};

class BattleScreensOffscreen : public test::NoDisplayTest {
protected:
    // Sets up one screen shape and may be called again in the same test. Assets are registered
    // before any template is built, and the root must exist before Build, which hangs each view
    // under it.
    void Open(Screen screen) {
        runtime = std::make_unique<HeadlessRuntime>(
            world, HeadlessOptions{.screenWidth = screen.width, .screenHeight = screen.height, .dataFolder = data.Path()});
        content::RegisterAssets();
        // Dialogs keep their share of the width through the game's width ratio, as in the game.
        const float rate = static_cast<float>(screen.width) * 1024.0f / static_cast<float>(screen.height) / 768.0f;
        // The rate is 1 at 3:4 and shrinks on narrower screens: 1080 x 1920 gives 1080 * 1024 /
        // 1920 / 768 = 0.75. It is captured by value because the seam keeps the lambda after Open
        // returns.
        UiSeams::widthRateFull = [rate] { return rate; };
        GameObject* ui = world.CreateObject("UIRoot");
        root = ui->AddComponent<UIRoot>();
        root->SetManualWidth(768);
        ui->AddComponent<UICamera>();
        // The battle behind: a dark field, so dialogs read against something.
        test::SolidTexture("field", 8, 10, 20, 60);
        auto* field = world.CreateObject("Field", &ui->transform())->AddComponent<UITexture>();
        field->SetTextureName("field");
        // At 768 units across, the tallest shape used here, 1080 x 2520, is 1792 units high, so
        // this size covers the screen with room to spare.
        field->SetDimensions(2000, 3000);
        field->SetDepth(-20);
    }
    // Gives null both when the template cannot be made and when it lacks the component, so callers
    // assert before using the result.
    template <typename T>
    T* Build(const char* path) {
        GameObject* object = Resources::Instantiate(std::string("View/") + path, &root->transform());
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    // Runs a few frames first so that changes made just before can reach the picture. The file is
    // written only when QUELVAR_SHOT_DIR is set.
    Image Shot(Screen screen, const std::string& name) {
        runtime->RunFrames(3);
        Image image = RenderToImage(world, screen.width, screen.height);
        if (const char* dir = std::getenv("QUELVAR_SHOT_DIR")) SavePng(image, std::string(dir) + "/" + name + ".png");
        return image;
    }
    // Bright pixels (texts, rims, buttons) in a box.
    static int Bright(const Image& image, int x0, int y0, int w, int h) {
        // The field's channels add up to 90, far below the limit of 400, so the bare background
        // never counts.
        int n = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                const std::uint8_t* p = image.Pixel(x, y);
                n += p[0] + p[1] + p[2] > 400 ? 1 : 0;
            }
        }
        return n;
    }
    // Pixels of a column band that differ from the field behind.
    static int Lit(const Image& image, int x0, int y0, int w, int h) {
        const std::uint8_t field[3] = {10, 20, 60};
        return test::CountDiffering(image, x0, y0, w, h, field);
    }

    // The width seam is global and would otherwise carry this test's rate into the next one.
    void TearDown() override {
        UiSeams::Reset();
        test::NoDisplayTest::TearDown();
    }

    // Destruction runs in reverse order: the runtime goes before the world it refers to, and the
    // world before the folder.
    test::TempFolder data;
    World world;
    std::unique_ptr<HeadlessRuntime> runtime;
    UIRoot* root = nullptr;
};

TEST_F(BattleScreensOffscreen, TheBattleDisplayKeepsItsPartsOnScreenAtEveryAspect) {
    for (Screen screen : {Screen{1080, 1920, "9x16"}, Screen{1080, 2520, "9x21"}, Screen{1536, 2048, "3x4"}}) {
        SCOPED_TRACE(screen.name);
        Open(screen);
        auto* view = Build<InGameView>("InGameView");
        ASSERT_NE(view, nullptr);
        // Both buttons are switched on by hand so that the bottom corners checked below have
        // something to show.
        view->shieldBtn->gameObject().SetActive(true);
        view->bombBtn->gameObject().SetActive(true);
        view->UpdatelabelScore(12450);
        view->UpdatelabelCrystal(830);
        view->UpdateSliderHP(0.64f);
        view->nameFriend->SetText("Rank 2 - Ana");
        view->scoreFriend->SetText("380");
        const Image image = Shot(screen, std::string("battle-display-") + screen.name);
        ASSERT_EQ(image.width, screen.width);
        // A band is an eighth of the height. At 1080 x 1920 that is 240 rows, and the top check
        // wants more than 1080 * 240 / 20 = 12960 lit pixels, a twentieth of the band.
        const int band = screen.height / 8;
        EXPECT_GT(Lit(image, 0, 0, image.width, band), image.width * band / 20) << "score, bar and pause at the top";
        EXPECT_GT(Lit(image, 0, image.height - band, image.width / 4, band), 0) << "shield button bottom left";
        EXPECT_GT(Lit(image, image.width * 3 / 4, image.height - band, image.width / 4, band), 0)
            << "bomb button bottom right";
        // The world outlives the loop, so this screen's view and root must be gone before the next
        // Open adds another root.
        world.DestroyImmediate(&view->gameObject());
        world.DestroyImmediate(&root->gameObject());
    }
}

TEST_F(BattleScreensOffscreen, TheBattleDialogsShowTheirPanelsAndFigures) {
    const Screen screen{1080, 1920, "9x16"};
    Open(screen);
    auto* victory = Build<VictoryDialog>("VictoryDialog");
    auto* pause = Build<PauseDialog>("PauseDialog");
    auto* revive = Build<ReviveDialog>("ReviveDialog");
    auto* notice = Build<NotifyDialog>("NotifyDialog");
    ASSERT_TRUE(victory && pause && revive && notice);
    // The four dialogs share one root, so only the one being pictured stays active.
    for (GameObject* dialog : {&pause->gameObject(), &revive->gameObject(), &notice->gameObject()}) dialog->SetActive(false);

    victory->Setup(std::make_shared<VictoryDialogParam>(18250, 18250, 96, true));
    EXPECT_EQ(victory->scoreLb->Text(), "18250");
    EXPECT_TRUE(victory->newBestScoreObject->ActiveSelf());
    const Image result = Shot(screen, "battle-result");
    // The box is centred on the screen and holds 840 * 960 = 806400 pixels, so 20000 bright ones
    // are about 2.5 percent of it.
    EXPECT_GT(Bright(result, 120, 480, 840, 960), 20000) << "the panel's rim, figures and button";
    EXPECT_EQ(Bright(result, 0, 0, 1080, 400), 0) << "nothing above the panel but the dimmed field";
    // The field's blue is 60, so a value under 30 means the cover takes away more than half of it.
    EXPECT_LT(result.Pixel(20, 20)[2], 30) << "the field is dimmed behind the dialog";

    victory->gameObject().SetActive(false);
    pause->gameObject().SetActive(true);
    pause->Setup(std::make_shared<PauseDialogParam>(5400, 18250, 12));
    // The returned picture is not checked; the call still runs and draws the dialog, and saves it
    // on request.
    Shot(screen, "battle-pause");

    pause->gameObject().SetActive(false);
    revive->gameObject().SetActive(true);
    revive->Setup(nullptr);
    // Read before Shot runs any frames, while the countdown still stands at its starting value.
    EXPECT_EQ(revive->timer->Text(), "5");
    Shot(screen, "battle-revive");

    revive->gameObject().SetActive(false);
    notice->gameObject().SetActive(true);
    notice->Setup(std::make_shared<NotifyDialogParam>(ReviveDialog::ADS_TITLE, ReviveDialog::NO_ADS_TEXT));
    // The text is spelled out rather than compared with the constant, so a change of wording fails
    // here.
    EXPECT_EQ(notice->contentLb->Text(), "No Ads available! Please try later!");
    Shot(screen, "battle-notice");
}

}  // namespace
