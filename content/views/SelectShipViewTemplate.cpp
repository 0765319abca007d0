#include "content/views/SelectShipViewTemplate.h"

#include "content/art/SelectScreensArt.h"
#include "content/views/ScreenWidgets.h"
#include "engine/resources/Resources.h"
#include "game/screens/CoverFlowItem.h"
#include "game/screens/CoverFlowTable.h"
#include "game/screens/SelectShipView.h"
#include "game/ui/ViewContainerObject.h"

namespace quelvar::content {
namespace {
using namespace screen_widgets;

// Panel depths: the large picture, then the carousel, both under the menu
// shell's bar and the dialogs.
constexpr int SHIP_PANEL_DEPTH = 1;
constexpr int COVER_PANEL_DEPTH = 2;

// The card: its frame, the small ship picture and the one button. Sizes
// come from the pictures when the screen sets the card up.
qv::GameObject* BuildCard(qv::World& w, qv::Transform* parent) {
    qv::GameObject* root = w.CreateObject("SelecShipItem", parent);
    auto* card = root->AddComponent<SelectShipViewItem>();
    root->AddComponent<CoverFlowItem>();
    card->bgSprite = Texture(w, "bgSprite", root->transform(), SELECT_SHIP_CARD, {0, 0}, {260, 340}, 3);
    card->shipImage = Texture(w, "shipImage", root->transform(), "", {0, 40}, {150, 150}, 4);
    qv::UISprite* button = Sprite(w, "btnButton", root->transform(), SELECT_SHIP_CARD_BUTTON, {0, -121}, {200, 64}, 5);
    card->btnSprite = button;
    card->btnButton = &button->transform();
    MakeButton(*button, SELECT_SHIP_CARD_BUTTON, Call(qv::Ref<SelectShipViewItem>(card), &SelectShipViewItem::OnClickButton));
    qv::UILabel* caption = Label(w, "Label", button->transform(), {0, 2}, {190, 40}, 25, "", 6);
    caption->SetOverflow(qv::UILabelOverflow::ResizeFreely);
    card->lableBtn = caption;
    return root;
}

qv::GameObject* BuildSelectShipView(qv::World& w, qv::Transform* parent) {
    qv::GameObject* root = w.CreateObject("SelectShipView", parent);
    auto* view = root->AddComponent<SelectShipView>();
    qv::GameObject* content = w.CreateObject("Content", &root->transform());
    content->AddComponent<ViewContainerObject>();
    qv::Transform& c = content->transform();

    view->BG = Texture(w, "BG", c, "", {0, 0}, {768, 608}, 0);

    qv::GameObject* shipPanel = w.CreateObject("shipPanel", &c);
    auto* shipClip = shipPanel->AddComponent<qv::UIPanel>();
    shipClip->SetDepth(SHIP_PANEL_DEPTH);
    view->shipPanel = shipClip;
    qv::UITexture* light = Texture(w, "lightting", shipPanel->transform(), SELECT_SHIP_LIGHT, {0, 0}, {256, 256}, 1);
    light->SetColor({1, 1, 1, 0.8f});
    view->lightting = &light->transform();
    view->ship = Texture(w, "ship", shipPanel->transform(), "", {0, -1000}, {300, 300}, 2);

    // The name above the ship and the description below it, placed from the panel's centre.
    view->nameShip = Label(w, "nameShip", shipPanel->transform(), {0, 150}, {400, 45}, 30, "", 5, {1.0f, 0.85f, 0.45f, 1});
    qv::UILabel* info =
        Label(w, "shipInfo", shipPanel->transform(), {0, -225}, {400, 80}, 25, "", 5, {0.85f, 0.95f, 1, 1});
    info->SetOverflow(qv::UILabelOverflow::ResizeHeight);
    view->shipInfo = info;

    qv::GameObject* coverPanel = w.CreateObject("coverPanel", &c);
    auto* coverClip = coverPanel->AddComponent<qv::UIPanel>();
    coverClip->SetDepth(COVER_PANEL_DEPTH);
    view->coverPanel = coverClip;
    qv::GameObject* row = w.CreateObject("CoverFlow", &coverPanel->transform());
    auto* grid = row->AddComponent<qv::UIGrid>();
    grid->arrangement = qv::UIGridArrangement::Horizontal;
    grid->pivot = qv::UIPivot::TopLeft;  // the first card sits on the row's own point
    // A plain widget under every card: the row's touches rank below the cards' buttons.
    row->AddComponent<qv::UIWidget>()->SetDepth(0);
    auto* rowCollider = row->AddComponent<qv::UIBoxCollider>();
    rowCollider->SetSize({300, 366});
    view->coverFlowTable = row->AddComponent<CoverFlowTable>();
    return root;
}
}  // namespace

void RegisterSelectShipViewTemplates() {
    qv::Resources::RegisterTemplate(SelectShipView::CARD_TEMPLATE, BuildCard);
    qv::Resources::RegisterTemplate("View/SelectShipView", BuildSelectShipView);
}

}  // namespace quelvar::content
