// Ship selection over the real templates and tables: the carousel's layout,
// drags and snapping, the large picture and the typed description stepped
// frame by frame, the cards' captions and what their buttons do.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/screens/CoverFlowItem.h"
#include "game/screens/CoverFlowTable.h"
#include "game/screens/SelectShipView.h"
#include "tests/game/screens/MenuScreensKit.h"

using namespace quelvar;
using namespace quelvar::test;

namespace {
const std::string ROW = "SelectShipView/Content/coverPanel/CoverFlow";
std::string Card(int index) { return ROW + "/SelecShipItem" + std::to_string(index); }

class SelectShipViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.OpenShipSelection());
        view = game.Current<SelectShipView>();
        ASSERT_NE(view, nullptr);
        table = view->coverFlowTable.Get();
        ASSERT_NE(table, nullptr);
    }
    SelectShipViewItem* CardItem(int index) { return game.Widget<SelectShipViewItem>(Card(index)); }
    // Puts the row `cards` cells from its rest and lets go, as a finger would.
    void DropAt(float cards) {
        qv::Vector3 at = table->transform().LocalPosition();
        at.x = table->mLocalPosition.x - table->cellWidth * cards;
        table->transform().SetLocalPosition(at);
        table->Drop();
    }
    float RowOffsetInCards() const {
        return (table->mLocalPosition.x - table->transform().LocalPosition().x) / table->cellWidth;
    }
    MenuGame game;
    SelectShipView* view = nullptr;
    CoverFlowTable* table = nullptr;
};
}  // namespace

TEST_F(SelectShipViewTest, OpensOnTheShopCardWithOneCardPerShipAndNothingShown) {
    ASSERT_EQ(view->lsScrollItem.size(), 7u);  // the shop and six ships
    EXPECT_EQ(table->cellTotal, 7);
    EXPECT_EQ(table->seq, 0);
    EXPECT_EQ(view->currentIDShip, 0);
    EXPECT_EQ(view->nameShip->Text(), "");
    EXPECT_EQ(view->shipInfo->Text(), "");
    EXPECT_EQ(view->ship->transform().LocalPosition().y, -1000);
    // Carousel metrics follow the interface's height (the UI root's manual height).
    EXPECT_FLOAT_EQ(view->scaleRate, static_cast<float>(GameManager::instance()->uIScreenHeight) / 1024.0f);
    EXPECT_FLOAT_EQ(table->cellWidth, view->scaleRate * 300);
    EXPECT_FLOAT_EQ(table->cellHeight, view->scaleRate * 366);
}

TEST_F(SelectShipViewTest, CardCaptionsSayWhatTheButtonDoes) {
    // A new player owns ship 1; ships 2 and 4 sell for crystals; the others have no crystal price.
    struct Case {
        int card;
        bool buttonShown;
        std::string caption;
    } cases[] = {{0, true, "Shop"},         {1, true, "Select"}, {2, true, "12k Crystals"}, {3, false, ""},
                 {4, true, "24k Crystals"}, {5, false, ""},      {6, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        SelectShipViewItem* card = CardItem(c.card);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->btnButton->gameObject().ActiveSelf(), c.buttonShown);
        if (c.buttonShown) {
            EXPECT_EQ(card->lableBtn->Text(), c.caption);
        }
        EXPECT_EQ(card->isLock, c.card != 0 && c.card != 1);
    }
}

TEST_F(SelectShipViewTest, DraggingPastEitherEndSnapsBackToTheEndCard) {
    struct Case {
        float units;
        int settles;
    } cases[] = {{-4000, 6}, {4000, 0}, {-4000, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        ASSERT_TRUE(game.Drag(Card(table->seq) + "/bgSprite", qv::Vector2{c.units * game.PixelsPerUnit(), 0}));
        EXPECT_EQ(table->seq, c.settles);
        game.Step(8);  // the 0.1 s snap
        EXPECT_NEAR(RowOffsetInCards(), static_cast<float>(c.settles), 1e-3f);
    }
}

TEST_F(SelectShipViewTest, ADropSettlesOnTheNearestCardWithHalvesToTheEvenOne) {
    struct Case {
        float cards;
        int settles;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {1.49f, 1}, {4.51f, 5}, {-0.7f, 0}, {6.6f, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        DropAt(c.cards);
        EXPECT_EQ(table->seq, c.settles);
        game.Step(8);
        EXPECT_NEAR(RowOffsetInCards(), static_cast<float>(c.settles), 1e-3f);
    }
}

TEST_F(SelectShipViewTest, ADragFollowsTheFingerWithoutMovingOnItsFirstEvent) {
    const float rest = table->transform().Position().x;
    // Press and move by hand: the first drag event only marks the drag.
    qv::Vector3 start = table->transform().Position();
    const float pixels = -0.6f * table->cellWidth * game.PixelsPerUnit();
    ASSERT_TRUE(qv::UIAutomation::DragPath(game.world, std::string(MenuGame::VIEWS) + Card(0) + "/bgSprite",
                                           {pixels, 0}, 6));
    game.Step(3);  // pressed and the first moves
    EXPECT_TRUE(table->mIsDragging);
    game.Step(8);
    EXPECT_EQ(table->seq, 1);  // more than half a card moves on by one
    EXPECT_LT(table->transform().Position().x, rest);
    EXPECT_EQ(start.y, table->transform().Position().y);
}

TEST_F(SelectShipViewTest, CardsShrinkWithTheirDistanceFromTheMiddle) {
    struct Case {
        float offset, factor;
    } cases[] = {{0, 1}, {150, 0.8f}, {-150, 0.8f}, {300, 0.6f}, {900, 0.6f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CoverFlowItem::ScaleFactor(c.offset, 300, 0.4f), c.factor) << c.offset;
    DropAt(2);
    game.Step(10);
    EXPECT_NEAR(CardItem(2)->transform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(CardItem(1)->transform().LocalScale().x, 0.6f, 1e-4f);
    EXPECT_NEAR(CardItem(4)->transform().LocalScale().x, 0.6f, 1e-4f);
}

TEST_F(SelectShipViewTest, TheShipRisesInAndItsDescriptionTypesOutAtTwentyCharactersASecond) {
    DropAt(1);
    EXPECT_EQ(view->nameShip->Text(), "Phoenix");  // at once
    EXPECT_EQ(view->shipInfo->Text(), "");
    const std::string description = SelectShipView::ShipDescription(*view->shipConfig);
    ASSERT_EQ(description, "A rugged starter fighter with twin particle streams.");
    EXPECT_EQ(view->ship->TextureName(), "UITexture/SelectShip/Phone/1");
    EXPECT_LT(view->ship->transform().LocalPosition().y, -view->ship->Height());  // below the panel

    // One second of rising (ease-out-cubic), then the typing starts.
    game.Step(58);
    EXPECT_LT(view->ship->transform().LocalPosition().y, 0);
    EXPECT_EQ(view->shipInfo->Text(), "");
    ASSERT_TRUE(game.RunUntil([&] { return view->ship->transform().LocalPosition().y == 0; }, 5));
    game.Step(1);
    // 52 characters at 0.05 s each: half after 1.3 s (78 frames), all after 2.6 s.
    game.Step(78);
    const std::size_t half = view->shipInfo->Text().size();
    EXPECT_NEAR(static_cast<double>(half), 26.0, 2.0);
    EXPECT_EQ(description.rfind(view->shipInfo->Text(), 0), 0u) << "a leading part of the description";
    // The shown count rounds to the nearest: the last character appears half a character early.
    game.Step(71);
    EXPECT_NE(view->shipInfo->Text(), description);
    game.Step(6);
    EXPECT_EQ(view->shipInfo->Text(), description);
}

TEST_F(SelectShipViewTest, TheSameCardSettlingAgainDoesNotRestartTheShip) {
    DropAt(1);
    game.Step(240);
    const std::string shown = view->shipInfo->Text();
    ASSERT_FALSE(shown.empty());
    DropAt(1.2f);  // settles on card 1 again
    game.Step(2);
    EXPECT_EQ(view->shipInfo->Text(), shown);
    EXPECT_EQ(view->ship->transform().LocalPosition().y, 0);
}

TEST_F(SelectShipViewTest, ANewCardWhileThePictureMovesSendsItOutAndBringsTheNextIn) {
    DropAt(1);
    game.Step(20);
    DropAt(2);
    EXPECT_EQ(view->nameShip->Text(), "Corsair");
    EXPECT_EQ(view->shipInfo->Text(), "");
    const float before = view->ship->transform().LocalPosition().y;
    game.Step(20);
    EXPECT_GT(view->ship->transform().LocalPosition().y, before);  // leaving upwards
    game.Step(300);
    EXPECT_EQ(view->ship->TextureName(), "UITexture/SelectShip/Phone/2");
    EXPECT_EQ(view->ship->transform().LocalPosition().y, 0);
    EXPECT_EQ(view->shipInfo->Text(), SelectShipView::ShipDescription(*view->shipConfig));
    // Back to the shop: the ship leaves and the name says so.
    DropAt(0);
    EXPECT_EQ(view->nameShip->Text(), "Shop");
    game.Step(200);
    EXPECT_EQ(view->shipInfo->Text(), "");
}

TEST_F(SelectShipViewTest, AnOwnedShipsButtonSelectsItAndGoesOnToTheItems) {
    DropAt(1);
    game.Step(10);
    GameManager::instance()->currentShipID = 4;
    ASSERT_TRUE(game.Tap(Card(1) + "/btnButton"));
    EXPECT_TRUE(game.ReachView(ViewIndex::SelectItemView));
    EXPECT_EQ(GameManager::instance()->currentShipID, 1);
}

TEST_F(SelectShipViewTest, AConfirmedPurchaseReportsTheShipAndTurnsTheCaptionToSelect) {
    SelectShipViewItem* card = CardItem(2);
    const std::size_t before = game.RequestCount();
    card->OnBuyShipSeccess(4);  // another card's purchase
    EXPECT_EQ(game.RequestsTo("/BuyItem", before), 0);
    EXPECT_TRUE(card->isLock);

    card->OnBuyShipSeccess(2);
    game.Step(2);
    EXPECT_EQ(game.RequestsTo("/BuyItem", before), 1);
    const auto& ships = *game.Player().Ships;
    EXPECT_EQ(std::count(ships.begin(), ships.end(), 2), 1);
    EXPECT_FALSE(card->isLock);
    EXPECT_EQ(card->lableBtn->Text(), "Select");
    card->OnBuyShipSeccess(2);  // told twice: still one entry
    EXPECT_EQ(std::count(ships.begin(), ships.end(), 2), 1);
}

TEST(SelectShipViewLayout, TheNameSitsTenPercentHigherOnTallScreens) {
    struct Case {
        int width, height;
        float factor;
    } cases[] = {{768, 1024, 1}, {1080, 1920, 1.1f}, {1080, 2520, 1.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        MenuGame game(c.width, c.height);
        ASSERT_TRUE(game.OpenShipSelection());
        auto* view = game.Current<SelectShipView>();
        ASSERT_NE(view, nullptr);
        const int height = GameManager::instance()->uIScreenHeight;
        EXPECT_NEAR(view->nameShip->transform().LocalPosition().y, static_cast<float>(height * 150 / 1024) * c.factor,
                    1e-3f);
    }
}
