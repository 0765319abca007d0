/*
 * Builds the item selection screen's object tree and registers the builder with the resource
 * system. The SelectItemView component is added first, then receives pointers to the parts it
 * works with: the centre panel, the cells and the start button. Clicks travel back through checked
 * handles, from a cell to its own ItemItem and from the shop and start buttons to the view. The
 * centre panel and the bottom group are separate children of Content: they share the design scale,
 * but one is placed from the middle and the other from the lower edge.
 */
#include "content/views/SelectItemViewTemplate.h"

#include <array>

#include "content/art/MenuArt.h"
#include "content/art/SelectScreensArt.h"
#include "content/views/ScreenWidgets.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIFocusNavigator.h"
#include "game/screens/SelectItemView.h"
#include "game/ui/ViewContainerObject.h"

namespace quelvar::content {
namespace {
using namespace screen_widgets;

// The purchase index ties a row to its icon, its object name and its component, whatever the row's
// place in the table. The price feeds both the component and the label, so the stored and the
// displayed number start out equal.
struct ItemCellData {
    int purchaseIndex;
    int price;
    const char* nameId;
    const char* descriptionId;
};

// The cells in screen order (two columns, left then right, top down), with
// their crystal prices. The all-items cell costs a little less than the nine.
constexpr std::array<ItemCellData, 10> CELLS = {{
    {3, 1500, "ITEM_NAME_SHIELD", "ITEM_DESCRIPTION_SHIELD"},
    {2, 1500, "ITEM_NAME_BOMB", "ITEM_DESCRIPTION_BOMB"},
    {1, 3000, "ITEM_NAME_FULL_WEAPON", "ITEM_DESCRIPTION_FULL_WEAPON"},
    {0, 1000, "ITEM_NAME_BULLET_DROP", "ITEM_DESCRIPTION_BULLET_DROP"},
    {4, 1000, "ITEM_NAME_HP_DROP", "ITEM_DESCRIPTION_HP_DROP"},
    {5, 2500, "ITEM_NAME_CONVOY_SHIP", "ITEM_DESCRIPTION_CONVOY_SHIP"},
    {6, 2500, "ITEM_NAME_PROTECTED_SAT", "ITEM_DESCRIPTION_PROTECTED_SAT"},
    {7, 4000, "ITEM_NAME_EXTRA_LIFE", "ITEM_DESCRIPTION_EXTRA_LIFE"},
    {8, 2000, "ITEM_NAME_SKIP_WAVE", "ITEM_DESCRIPTION_SKIP_WAVE"},
    {9, 16000, "ITEM_NAME_FULL_ITEMS", "ITEM_DESCRIPTION_FULL_ITEMS"},
}};

// Cells are 360 wide and 100 tall, so these steps leave 12 units between columns and 4 between
// rows. The two columns span 372 + 360 = 732 units, inside the 760-unit frame.
constexpr float CELL_WIDTH = 360;
constexpr float CELL_STEP_X = 372;
constexpr float CELL_STEP_Y = 104;

// The background sprite's object is the cell itself: ItemItem and the button sit on it, and the
// icon and labels are its children, so their positions are relative to the cell. Depths 4 and 5
// put them over the background at 3.
ItemItem* BuildCell(qv::World& w, qv::Transform& parent, const ItemCellData& data, qv::Vector2 at) {
    // Named by purchase index, so each cell has a path of its own.
    const std::string cellName = "Item" + std::to_string(data.purchaseIndex);
    qv::UISprite* background = Sprite(w, cellName.c_str(), parent, ITEM_CELL, at, {CELL_WIDTH, 100}, 3);
    auto* cell = background->gameObject().AddComponent<ItemItem>();
    cell->purchaseIndex = data.purchaseIndex;
    cell->numbPrice = data.price;
    cell->itemBG = background;
    MakeButton(*background, ITEM_CELL, Call(qv::Ref<ItemItem>(cell), &ItemItem::OnClickItem));
    qv::Transform& t = background->transform();
    cell->itemIcon = Sprite(w, "itemIcon", t, ItemIcon(data.purchaseIndex).c_str(), {-134, 0}, {76, 76}, 4);
    // The text starts empty because the localisation component, attached through the text id,
    // supplies it. The price below is a plain number and is set directly.
    qv::UILabel* name = Label(w, "itemName", t, {26, 24}, {230, 34}, 25, "", 5, {1.0f, 0.9f, 0.55f, 1}, data.nameId);
    name->SetAlignment(qv::UITextAlignment::Left);
    cell->itemName = name;
    qv::UILabel* description = Label(w, "itemDescription", t, {10, -16}, {200, 44}, 15, "", 5, {0.85f, 0.93f, 1, 1},
                                     data.descriptionId);
    description->SetAlignment(qv::UITextAlignment::Left);
    description->SetMaxLineCount(2);
    cell->itemDescription = description;
    qv::UILabel* price = Label(w, "price", t, {132, -18}, {90, 30}, 22, std::to_string(data.price), 5);
    price->SetAlignment(qv::UITextAlignment::Right);
    cell->price = price;
    cell->itemIcon_1 = Sprite(w, "itemIcon_1", t, ITEM_CRYSTAL_ICON, {156, 22}, {30, 30}, 5);
    return cell;
}

qv::GameObject* BuildSelectItemView(qv::World& w, qv::Transform* parent) {
    const qv::UIRoot* uiRoot = parent != nullptr ? qv::UIRoot::Find(parent->gameObject()) : nullptr;
    const float screenHeight = uiRoot != nullptr ? static_cast<float>(uiRoot->ManualHeight()) : 1024.0f;

    qv::GameObject* root = w.CreateObject("SelectItemView", parent);
    auto* view = root->AddComponent<SelectItemView>();
    qv::GameObject* content = w.CreateObject("Content", &root->transform());
    content->AddComponent<ViewContainerObject>();
    // The click handlers hold this handle rather than the raw pointer, so a click arriving after
    // the view is gone does nothing.
    qv::Ref<SelectItemView> viewRef = view;

    // The centre panel: title, hint, the ten cells and the two ways into the shop.
    const float design = DesignScale(parent) * TallScreenScale();
    qv::GameObject* center = w.CreateObject("centerOb", &content->transform());
    view->centerOb = center;
    // centerOb itself is scaled by the screen's width ratio when shown; its layout by the design scale.
    qv::GameObject* layout = w.CreateObject("Layout", &center->transform());
    layout->transform().SetLocalScale(qv::Vector3::One() * design);
    // A little above the middle, leaving the start button room on a 3:4 screen.
    layout->transform().SetLocalPosition({0, 50 * design, 0});
    qv::Transform& c = layout->transform();
    Sprite(w, "Frame", c, PANEL_FRAME, {0, -5}, {760, 730}, 1);
    Label(w, "Title", c, {0, 322}, {700, 56}, 42, "", 3, {1.0f, 0.85f, 0.45f, 1}, "SELECT_ITEM_TITLE");
    qv::UILabel* hint = Label(w, "Hint", c, {0, 276}, {700, 36}, 20, "", 3, {0.8f, 0.9f, 1, 1}, "SELECT_ITEM_HINT");
    hint->SetMaxLineCount(2);
    for (std::size_t i = 0; i < CELLS.size(); ++i) {
        // For i = 3 the remainder 1 gives x = 186, and the whole-number division 3 / 2 = 1 gives y
        // = 212 - 104 = 108. The last row is at y = -204, so its lower edge at -254 clears the
        // shop buttons, whose top is at -298 + 32 = -266.
        const float x = (i % 2 == 0 ? -0.5f : 0.5f) * CELL_STEP_X;
        const float y = 212 - CELL_STEP_Y * static_cast<float>(i / 2);
        // The list follows screen order, not purchase order: items[0] has purchase index 3.
        // Identify a cell by its purchaseIndex field, not by its position here.
        view->items.emplace_back(BuildCell(w, c, CELLS[i], {x, y}));
    }
    qv::UISprite* free = Sprite(w, "freeCrystalBtn", c, BUTTON_SHOP_SMALL, {-190, -298}, {300, 64}, 3);
    MakeButton(*free, BUTTON_SHOP_SMALL, Call(viewRef, &SelectItemView::OnClickFreeCrystal));
    Label(w, "Label", free->transform(), {0, 2}, {280, 40}, 26, "", 4, {1, 1, 1, 1}, "FREE_CRYSTAL");
    qv::UISprite* buy = Sprite(w, "buyCrystalBtn", c, BUTTON_SHOP_SMALL, {190, -298}, {300, 64}, 3);
    MakeButton(*buy, BUTTON_SHOP_SMALL, Call(viewRef, &SelectItemView::OnClickBuyCrystal));
    Label(w, "Label", buy->transform(), {0, 2}, {280, 40}, 26, "", 4, {1, 1, 1, 1}, "BUY_CRYSTAL");

    // The start button rises from the screen's bottom edge.
    qv::GameObject* bottom = w.CreateObject("Bottom", &content->transform());
    // An object's own scale does not affect its own position, so the 40-unit lift is multiplied by
    // the design scale here. With a height of 1024 and a scale of 1 the group sits at -472 and the
    // button's centre at -417. Its lower edge is then at -482, 30 units above the screen's edge at
    // -512.
    bottom->transform().SetLocalPosition({0, -screenHeight * 0.5f + 40 * design, 0});
    bottom->transform().SetLocalScale(qv::Vector3::One() * design);
    qv::UISprite* start = Sprite(w, "startBtn", bottom->transform(), BUTTON_START, {0, 55}, {420, 130}, 6);
    MakeButton(*start, BUTTON_START, Call(viewRef, &SelectItemView::OnClickStar));
    start->gameObject().AddComponent<qv::UIDefaultFocus>();
    Label(w, "Label", start->transform(), {0, 4}, {380, 80}, 56, "", 7, {1, 1, 1, 1}, "START");
    view->startBtn = &start->gameObject();
    return root;
}
}  // namespace

void RegisterSelectItemViewTemplate() {
    qv::Resources::RegisterTemplate("View/SelectItemView", BuildSelectItemView);
}

}  // namespace quelvar::content
