// The pre-battle item screen over the real template: buying and selling
// back, prices and balances, what reaches the server and when, the
// all-items perk's locked cells and the start of the battle.
#include <string>

#include "game/screens/ItemItem.h"
#include "game/screens/SelectItemView.h"
#include "game/screens/SelectShipView.h"
#include "tests/game/screens/MenuScreensKit.h"

using namespace quelvar;
using namespace quelvar::test;

namespace {
// Reaches the item screen by the player's own route, through ship selection, so the view is in the
// state a real visit gives it. `view` points to the view on show at that moment; a test that
// leaves the screen and comes back must fetch it again before using Cell or TapCell.
class SelectItemViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.OpenShipSelection());
        game.Player().Crystal = 20000;
        // Ship 1 (owned) to the middle, then its button goes on.
        const float card = game.Current<SelectShipView>()->coverFlowTable->cellWidth * game.PixelsPerUnit();
        // The drag is given in screen pixels while the cell width is in interface units, hence the
        // conversion. One card's width to the left brings the next ship to the middle.
        ASSERT_TRUE(game.Drag("SelectShipView/Content/coverPanel/CoverFlow/SelecShipItem0/bgSprite", {-card, 0}));
        game.Step(10);
        ASSERT_TRUE(game.Tap("SelectShipView/Content/coverPanel/CoverFlow/SelecShipItem1/btnButton"));
        ASSERT_TRUE(game.ReachView(ViewIndex::SelectItemView));
        view = game.Current<SelectItemView>();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->items.size(), 10u);
        game.Step(40);  // the entrance has settled
    }
    // Searches by purchase index, so tests do not depend on the order in which the view lists its
    // cells. Gives null when no cell has that index.
    ItemItem* Cell(int purchaseIndex) {
        for (const qv::Ref<ItemItem>& item : view->items) {
            if (item->purchaseIndex == purchaseIndex) return item.Get();
        }
        return nullptr;
    }
    // True means that the path named an object and the touch was finished, not that anything was
    // bought: a refused purchase also gives true.
    bool TapCell(int purchaseIndex) {
        ItemItem* cell = Cell(purchaseIndex);
        if (cell == nullptr) return false;
        return game.Tap(MenuGame::ObjectPath(cell->gameObject()));
    }
    // Reads the flag in the profile manager, not the cell's own state, so the two can be checked
    // against each other. The index must be a valid item, because the result is dereferenced
    // unchecked.
    bool Flag(int purchaseIndex) { return *ItemItem::Flag(*DataManager::instance(), purchaseIndex); }
    MenuGame game;
    SelectItemView* view = nullptr;
};
}  // namespace

TEST_F(SelectItemViewTest, EveryItemHasItsOwnCellWithACrystalPrice) {
    bool seen[ItemItem::ITEM_COUNT] = {};
    for (const qv::Ref<ItemItem>& item : view->items) {
        // The range is asserted, not just expected, because the index is used on `seen` right
        // after.
        ASSERT_GE(item->purchaseIndex, 0);
        ASSERT_LT(item->purchaseIndex, ItemItem::ITEM_COUNT);
        EXPECT_FALSE(seen[item->purchaseIndex]) << item->purchaseIndex;
        seen[item->purchaseIndex] = true;
        EXPECT_GT(item->numbPrice, 0);
        EXPECT_EQ(item->purchaseType, PurchaseType::ByCoin);
        EXPECT_EQ(item->price->Text(), std::to_string(item->numbPrice));
        EXPECT_FALSE(item->isSelected);
        EXPECT_EQ(item->itemBG->SpriteName(), ItemItem::SPRITE_NOT_BOUGHT);
        EXPECT_FALSE(item->itemName->Text().empty());
    }
}

TEST_F(SelectItemViewTest, BuyingTakesThePriceAndSellingBackReturnsItAndOnlyTheSaleIsSynchronised) {
    for (int index : {3, 7, 0}) {
        SCOPED_TRACE(index);
        ItemItem* cell = Cell(index);
        const int before = game.Crystals();
        // Both counts below start from this mark. None after the purchase and one after the sale
        // means that the sale sent it. Each round ends on the balance it began with, so the rounds
        // do not affect each other.
        const std::size_t requests = game.RequestCount();
        ASSERT_TRUE(TapCell(index));
        EXPECT_EQ(game.Crystals(), before - cell->numbPrice);
        EXPECT_TRUE(Flag(index));
        EXPECT_TRUE(cell->isSelected);
        EXPECT_EQ(cell->itemBG->SpriteName(), ItemItem::SPRITE_BOUGHT);
        EXPECT_FLOAT_EQ(cell->itemBG->Height(), ItemItem::HEIGHT_BOUGHT);
        EXPECT_EQ(game.RequestsTo("/SyncCrystal", requests), 0);

        ASSERT_TRUE(TapCell(index));
        game.Step(2);
        EXPECT_EQ(game.Crystals(), before);
        EXPECT_FALSE(Flag(index));
        EXPECT_FALSE(cell->isSelected);
        EXPECT_EQ(cell->itemBG->SpriteName(), ItemItem::SPRITE_NOT_BOUGHT);
        EXPECT_FLOAT_EQ(cell->itemBG->Height(), ItemItem::HEIGHT_NOT_BOUGHT);
        EXPECT_EQ(game.RequestsTo("/SyncCrystal", requests), 1);
    }
}

TEST_F(SelectItemViewTest, ExactlyThePriceBuysAndOneCrystalLessChargesNothing) {
    ItemItem* cell = Cell(2);
    // One crystal short of the price, the largest balance that must still be refused; the second
    // half sets the exact price, which must leave 0.
    game.Player().Crystal = cell->numbPrice - 1;
    ASSERT_TRUE(TapCell(2));
    EXPECT_EQ(game.Crystals(), cell->numbPrice - 1);
    EXPECT_FALSE(Flag(2));
    EXPECT_FALSE(cell->isSelected);

    DialogManager::Hide();  // whatever the shortage opened
    game.Step(2);
    game.Player().Crystal = cell->numbPrice;
    ASSERT_TRUE(TapCell(2));
    EXPECT_EQ(game.Crystals(), 0);
    EXPECT_TRUE(Flag(2));
}

TEST_F(SelectItemViewTest, BoughtItemsStayHighlightedWhenThePlayerLeavesAndComesBack) {
    ASSERT_TRUE(TapCell(5));
    ASSERT_TRUE(TapCell(6));
    // This is the balance left after both purchases, not the amount spent.
    const int spent = game.Crystals();
    ViewManager::SwitchPrevious(nullptr, nullptr);
    ASSERT_TRUE(game.ReachView(ViewIndex::SelectShipView));
    ViewManager::SwitchView(ViewIndex::SelectItemView);
    ASSERT_TRUE(game.ReachView(ViewIndex::SelectItemView));
    // The earlier pointer is from the first visit, so the view is fetched again. Checking all the
    // cells also shows that no other item was marked on the way back.
    view = game.Current<SelectItemView>();
    for (int index = 0; index < ItemItem::ITEM_COUNT; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Cell(index)->isSelected, index == 5 || index == 6);
        EXPECT_EQ(Cell(index)->itemBG->SpriteName(),
                  index == 5 || index == 6 ? ItemItem::SPRITE_BOUGHT : ItemItem::SPRITE_NOT_BOUGHT);
    }
    EXPECT_EQ(game.Crystals(), spent);  // the crystals stay spent
}

TEST_F(SelectItemViewTest, StartingTellsTheServerTheCrystalsAndLoadsTheBattle) {
    ASSERT_TRUE(TapCell(3));
    // Marked after the purchase, so the one crystal request found below belongs to the start
    // button.
    const std::size_t requests = game.RequestCount();
    ASSERT_TRUE(game.Tap("SelectItemView/Content/Bottom/startBtn"));
    game.Step(2);
    EXPECT_EQ(game.RequestsTo("/SyncCrystal", requests), 1);
    EXPECT_EQ(game.RequestsTo("/BuyFullItem", requests), 0);
    EXPECT_FALSE(game.Player().IsFullItems);
    ASSERT_TRUE(game.RunUntil([&] { return game.world.Scenes().ActiveSceneName() == "Game"; }, 120));
    // Item 3 was the only one bought, and its flag has to survive the change of scene for the
    // battle to read it.
    EXPECT_TRUE(DataManager::instance()->isShield);
}

TEST_F(SelectItemViewTest, StartingWithTheAllItemsCellMakesThePerkPermanent) {
    ItemItem* all = Cell(9);
    // Exactly the price, so the purchase empties the balance and the start has nothing left to
    // charge.
    game.Player().Crystal = all->numbPrice;
    ASSERT_TRUE(TapCell(9));
    EXPECT_EQ(game.Crystals(), 0);
    const std::size_t requests = game.RequestCount();
    ASSERT_TRUE(game.Tap("SelectItemView/Content/Bottom/startBtn"));
    game.Step(2);
    EXPECT_EQ(game.RequestsTo("/BuyFullItem", requests), 1);
    EXPECT_TRUE(game.Player().IsFullItems);
    // Only cell 9 was tapped, yet the flags of all the items must be set.
    for (int index = 0; index < ItemItem::ITEM_COUNT; ++index) EXPECT_TRUE(Flag(index)) << index;

}

TEST_F(SelectItemViewTest, AProfileWithAllItemsShowsEveryCellBoughtAndIgnoresTaps) {
    // What a later visit finds once all items were bought (the battle's end cleared the flags).
    game.Player().IsFullItems = true;
    // With the flags cleared, those found set below must come from entering the screen with the
    // perk.
    ItemItem::SetAllFlags(*DataManager::instance(), false);
    ViewManager::SwitchPrevious(nullptr, nullptr);
    ASSERT_TRUE(game.ReachView(ViewIndex::SelectShipView));
    ViewManager::SwitchView(ViewIndex::SelectItemView);
    ASSERT_TRUE(game.ReachView(ViewIndex::SelectItemView));
    view = game.Current<SelectItemView>();
    // Set after the return, so the figure is known for the taps. Prices are above zero, so either
    // a purchase or a sale would move it away from 5000.
    game.Player().Crystal = 5000;
    for (int index = 0; index < ItemItem::ITEM_COUNT; ++index) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(Flag(index));
        EXPECT_TRUE(Cell(index)->isSelected);
        ASSERT_TRUE(TapCell(index));
        EXPECT_TRUE(Flag(index));
        EXPECT_TRUE(Cell(index)->isSelected);
        EXPECT_EQ(game.Crystals(), 5000);
    }
}
