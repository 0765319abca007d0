/*
 * Builds the menus' confirmation, rating, exit and ship purchase dialogs and registers their
 * builders by name. Each builder gets a framed panel from DialogFrame, adds the dialog's component
 * to the root, then hangs emblem, text and buttons on the layout and fills the component's fields.
 * Text comes in two ways: a label is given a text id through LocalizationUILabel or
 * LocalizedButton, or it is left empty and kept in a field. The small helpers look up parts of the
 * frame by object name, so they rely on the names DialogFrame uses.
 */
#include "content/views/CommonDialogTemplates.h"

#include "content/art/BattleUiArt.h"
#include "content/art/MenuArt.h"
#include "content/views/TemplateKit.h"
#include "engine/resources/Resources.h"
#include "game/screens/AlertPurchaseDialog.h"
#include "game/screens/BackOptionDialog.h"
#include "game/screens/ConfirmDialog.h"
#include "game/screens/NotifyPurchaseDialog.h"
#include "game/screens/RateDialog.h"
#include "game/shell/LocalizationIndexes.h"
#include "game/shell/LocalizationUILabel.h"

namespace quelvar::content {
namespace {
using Texts = LocalizationIndexes;
constexpr qv::Color BODY_TEXT{0.85f, 0.92f, 1, 1};

qv::UILabel* TitleOf(qv::GameObject& layout) {
    // DialogFrame must have made a child of the layout named Title with a UILabel, even though the
    // dialogs here give it an empty title.
    return layout.transform().Find("Title")->gameObject().GetComponent<qv::UILabel>();
}

// A title whose text is the template's, localised.
qv::UILabel* LocalizedTitle(qv::GameObject& layout, const char* textId) {
    qv::UILabel* title = TitleOf(layout);
    // The label gets a text id instead of a text, so the frame's empty title does not matter.
    // ConfirmDialog and NotifyPurchaseDialog take the plain label from TitleOf, with no id.
    title->gameObject().AddComponent<LocalizationUILabel>()->id = textId;
    return title;
}

// The glowing emblem over a dialog's top edge, and the picture of the frame.
qv::UITexture* Emblem(qv::World& w, qv::Transform& layout, const char* picture, float panelHeight) {
    // The centre is 10 units above the panel's top edge: for a height of 460 that is 230 + 10 =
    // 240, so the 150-high picture spans 165 to 315. panelHeight has to equal the height given to
    // DialogFrame, or the emblem leaves the edge.
    auto* emblem = Widget<qv::UITexture>(w, "bG", layout, {0, panelHeight * 0.5f + 10}, {150, 150}, 2);
    emblem->SetTextureName(picture);
    return emblem;
}

qv::UILabel* Body(qv::World& w, const char* name, qv::Transform& layout, float y, float width) {
    // Starts empty with a fixed width; ResizeHeight lets the height follow the text, so texts of
    // different lengths fit without being cut.
    auto* label = Label(w, name, layout, {0, y}, width, 34, "", 3, BODY_TEXT);
    label->SetOverflow(qv::UILabelOverflow::ResizeHeight);
    return label;
}

qv::UISprite* CoverOf(qv::GameObject& root) {
    // The cover is a child of the root, not of the layout.
    return root.transform().Find("bgCover")->gameObject().GetComponent<qv::UISprite>();
}

qv::GameObject* BuildConfirmDialog(qv::World& w, qv::Transform* parent) {
    qv::GameObject* layout = nullptr;
    qv::GameObject* root = DialogFrame(w, "ConfirmDialog", parent, {600, 460}, "", layout);
    auto* dialog = root->AddComponent<ConfirmDialog>();
    qv::Ref<ConfirmDialog> self = dialog;
    qv::Transform& c = layout->transform();
    Emblem(w, c, MENU_EMBLEM_QUESTION, 460);
    dialog->title = TitleOf(*layout);
    dialog->description = Body(w, "description", c, 20, 540);
    // A plain Button with a label added below, because the dialog keeps okLabel as a field,
    // whereas Cancel has a fixed text id. The label is 226 wide in a 250-wide button, which leaves
    // 12 units on either side.
    qv::UISprite* ok = Button(w, "okBtn", c, BUTTON_GREEN, {-140, -150}, {250, 96}, "",
                              Call(self, &ConfirmDialog::OnOKButtonClick), 4);
    dialog->okLabel = Label(w, "Label", ok->transform(), {0, 4}, 226, 38, "", 5);
    LocalizedButton(w, "cancelBtn", c, BUTTON_RED, {140, -150}, {250, 96}, Texts::CANCEL,
                    Call(self, &ConfirmDialog::OnCancelButtonClick), 4);
    return root;
}

qv::GameObject* BuildRateDialog(qv::World& w, qv::Transform* parent) {
    qv::GameObject* layout = nullptr;
    qv::GameObject* root = DialogFrame(w, "RateDialog", parent, {620, 560}, "", layout);
    auto* dialog = root->AddComponent<RateDialog>();
    qv::Ref<RateDialog> self = dialog;
    qv::Transform& c = layout->transform();
    Emblem(w, c, MENU_EMBLEM_STAR, 560);
    // The stars are one picture with no handler; the answer comes from the three buttons below.
    auto* stars = Widget<qv::UITexture>(w, "Stars", c, {0, 160}, {420, 84}, 3);
    stars->SetTextureName(MENU_RATE_STARS);
    dialog->content = Body(w, "content", c, 40, 560);
    dialog->content->gameObject().AddComponent<LocalizationUILabel>()->id = Texts::RATE_CONTENT_LABLE;
    LocalizedButton(w, "yesBtn", c, BUTTON_START, {0, -100}, {320, 100}, Texts::YES_LABEL,
                    Call(self, &RateDialog::OnYesButtonClick), 4);
    // The lower row: 260 wide at -145 and 145 leaves 30 units between the buttons, and 86 high at
    // -215 ends at -258, above the panel's lower edge at -280.
    LocalizedButton(w, "noBtn", c, BUTTON_VIOLET, {-145, -215}, {260, 86}, Texts::NO_LABEL,
                    Call(self, &RateDialog::OnNoButtonClick), 4);
    LocalizedButton(w, "neverBtn", c, BUTTON_RED, {145, -215}, {260, 86}, Texts::NEVER_LABEL,
                    Call(self, &RateDialog::OnNeverButtonClick), 4);
    return root;
}

qv::GameObject* BuildBackOptionDialog(qv::World& w, qv::Transform* parent) {
    qv::GameObject* layout = nullptr;
    qv::GameObject* root = DialogFrame(w, "BackOptionDialog", parent, {600, 420}, "", layout);
    auto* dialog = root->AddComponent<BackOptionDialog>();
    qv::Ref<BackOptionDialog> self = dialog;
    qv::Transform& c = layout->transform();
    dialog->bG = Emblem(w, c, MENU_EMBLEM_EXIT, 420);
    dialog->bgCover = CoverOf(*root);
    dialog->titleLb = LocalizedTitle(*layout, Texts::EXIT_GAME_LABEL);
    dialog->contentLb = Body(w, "contentLb", c, 10, 540);
    dialog->contentLb->gameObject().AddComponent<LocalizationUILabel>()->id = Texts::EXIT_GAME_CONTENT;
    dialog->resumeBtn = LocalizedButton(w, "resumeBtn", c, BUTTON_GREEN, {-140, -130}, {250, 96}, Texts::RESUME,
                                        Call(self, &BackOptionDialog::OnClickCancel), 4);
    // "EXIT" stands where the other buttons pass a Texts constant, so it is a text id, not the
    // caption itself.
    dialog->exitBtn = LocalizedButton(w, "exitBtn", c, BUTTON_RED, {140, -130}, {250, 96}, "EXIT",
                                      Call(self, &BackOptionDialog::OnClickExit), 4);
    return root;
}

qv::GameObject* BuildNotifyPurchaseDialog(qv::World& w, qv::Transform* parent) {
    qv::GameObject* layout = nullptr;
    qv::GameObject* root = DialogFrame(w, "NotifyPurchaseDialog", parent, {600, 480}, "", layout);
    auto* dialog = root->AddComponent<NotifyPurchaseDialog>();
    qv::Ref<NotifyPurchaseDialog> self = dialog;
    qv::Transform& c = layout->transform();
    dialog->bG = Emblem(w, c, MENU_EMBLEM_CRYSTAL, 480);
    dialog->bgCover = CoverOf(*root);
    // Title and body get no text id here, unlike in the exit dialog, and stay empty until
    // something writes them through these fields.
    dialog->titleLb = TitleOf(*layout);
    dialog->contentLb = Body(w, "contentLb", c, 20, 540);
    dialog->okBtn = LocalizedButton(w, "okBtn", c, BUTTON_GREEN, {-140, -160}, {250, 96}, Texts::OK,
                                    Call(self, &NotifyPurchaseDialog::OnClickOk), 4);
    dialog->cancelBtn = LocalizedButton(w, "cancelBtn", c, BUTTON_RED, {140, -160}, {250, 96}, Texts::CANCEL,
                                        Call(self, &NotifyPurchaseDialog::OnClickCancel), 4);
    return root;
}

qv::GameObject* BuildAlertPurchaseDialog(qv::World& w, qv::Transform* parent) {
    qv::GameObject* layout = nullptr;
    qv::GameObject* root = DialogFrame(w, "AlertPurchaseDialog", parent, {620, 540}, "", layout);
    auto* dialog = root->AddComponent<AlertPurchaseDialog>();
    qv::Ref<AlertPurchaseDialog> self = dialog;
    qv::Transform& c = layout->transform();
    dialog->bG = Emblem(w, c, MENU_EMBLEM_CRYSTAL, 540);
    dialog->bgCover = CoverOf(*root);
    dialog->titleLb = LocalizedTitle(*layout, Texts::CRYSTALS);
    dialog->contentLb = Body(w, "contentLb", c, 60, 560);
    dialog->contentLb->gameObject().AddComponent<LocalizationUILabel>()->id = Texts::ALERT_NOT_ENOUGH_CRYSTAL_BUY_SHIP;
    // LocalizedButton returns the button's sprite; the caption is a child named Label, found here
    // by name.
    auto labelOf = [](qv::UISprite* button) {
        return button->transform().Find("Label")->gameObject().GetComponent<qv::UILabel>();
    };
    dialog->freeBtn = LocalizedButton(w, "freeBtn", c, BUTTON_VIOLET, {-145, -100}, {260, 96}, Texts::FREE,
                                      Call(self, &AlertPurchaseDialog::OnClickFreeBtn), 4);
    dialog->buyBtn = LocalizedButton(w, "buyBtn", c, BUTTON_START, {145, -100}, {260, 96}, Texts::BUY,
                                     Call(self, &AlertPurchaseDialog::OnClickBuyBtn), 4);
    dialog->cancelBtn = LocalizedButton(w, "cancelBtn", c, BUTTON_RED, {0, -210}, {260, 86}, Texts::CANCEL,
                                        Call(self, &AlertPurchaseDialog::OnClickCancelBtn), 4);
    // These lookups start from the sprites stored above, so they must stay after the three buttons
    // are made.
    dialog->freeLb = labelOf(dialog->freeBtn.Get());
    dialog->buyLb = labelOf(dialog->buyBtn.Get());
    dialog->cancelLb = labelOf(dialog->cancelBtn.Get());
    return root;
}
}  // namespace

void RegisterCommonDialogTemplates() {
    RegisterMenuArt();
    // RegisterBattleViewTemplates calls this too, so it has to bear being called more than once
    // when both run.
    RegisterBattleUiArt();
    qv::Resources::RegisterTemplate("View/ConfirmDialog", BuildConfirmDialog);
    qv::Resources::RegisterTemplate("View/RateDialog", BuildRateDialog);
    qv::Resources::RegisterTemplate("View/BackOptionDialog", BuildBackOptionDialog);
    qv::Resources::RegisterTemplate("View/NotifyPurchaseDialog", BuildNotifyPurchaseDialog);
    qv::Resources::RegisterTemplate("View/AlertPurchaseDialog", BuildAlertPurchaseDialog);
}

}  // namespace quelvar::content
