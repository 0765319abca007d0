/*
 * Builds the object trees of the battle display and of the result, pause, revive and notice
 * dialogs, and registers their builders by name with qv::Resources. Each builder makes a root
 * under the given parent, adds the view or dialog component to it, then creates the widgets and
 * stores many of them in the component's fields. The component comes first because the button
 * callbacks bind to a Ref to it. Dialogs start from DialogFrame, which hands back the content
 * object; the battle display builds its own groups.
 */
#include "content/views/BattleViewTemplates.h"

#include <algorithm>
#include <functional>
#include <string>

#include "content/art/BattleUiArt.h"
#include "content/art/MenuArt.h"
#include "content/views/TemplateKit.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UI.h"
#include "game/battle/player/TouchDetectMoveShip.h"
#include "game/battle/ui/InGameView.h"
#include "game/battle/ui/PauseDialog.h"
#include "game/battle/ui/ReviveDialog.h"
#include "game/battle/ui/VictoryDialog.h"
#include "game/screens/NotifyDialog.h"

namespace quelvar::content {
namespace {
// Score, best and crystals in three rows, as the result and pause dialogs show them.
void ScoreRows(qv::World& w, qv::Transform& content, float top, qv::Ref<qv::UILabel>& score,
               qv::Ref<qv::UILabel>& best, qv::Ref<qv::UILabel>& crystals) {
    const char* captions[] = {"Score", "Best", "Crystals"};
    // Addresses of the caller's Refs, so the loop can fill them in place. Keep the order of the
    // captions, or a value lands beside the wrong one.
    qv::Ref<qv::UILabel>* values[] = {&score, &best, &crystals};
    for (int i = 0; i < 3; ++i) {
        // Rows go down in steps of 80: with top at 130, as both callers pass, they sit at 130, 50
        // and -30.
        const float y = top - 80.0f * static_cast<float>(i);
        Label(w, "Caption", content, {-110, y}, 220, 36, captions[i], 3, {0.7f, 0.85f, 1, 1})
            ->SetAlignment(qv::UITextAlignment::Left);
        auto* value = Label(w, "Value", content, {120, y}, 240, 44, "0", 3);
        value->SetAlignment(qv::UITextAlignment::Right);
        *values[i] = value;
    }
    // The crystals are the third row, two steps of 80 below top, hence top - 160; a change of the
    // row spacing must be made here too.
    Sprite(w, "CrystalIcon", content, BATTLE_CRYSTAL, {-248, top - 160}, {38, 38}, 3);
}

qv::GameObject* BuildInGameView(qv::World& w, qv::Transform* parent) {
    qv::GameObject* root = w.CreateObject("InGameView", parent);
    auto* view = root->AddComponent<InGameView>();
    qv::Ref<InGameView> self = view;
    qv::GameObject* content = w.CreateObject("Content", &root->transform());

    // The drag area under everything else, sized to the screen by the view.
    auto* touch = Widget<qv::UISprite>(w, "touchDetect", root->transform(), {0, 0}, {UI_WIDTH, 1366}, -5);
    // Alpha 0 keeps it unseen while its collider takes the touches. It hangs on the root beside
    // Content, so scaling Layout does not scale it as well.
    touch->SetAlpha(0);
    touch->gameObject().AddComponent<qv::UIBoxCollider>();
    view->touchDetect = touch;
    view->touchDetectMove = touch->gameObject().AddComponent<TouchDetectMoveShip>();

    // Laid out for 768 units across; the view scales and anchors it when it starts.
    qv::GameObject* layout = w.CreateObject("Layout", &content->transform());
    // In both groups x 0 is the middle, so the edges are at -384 and 384. Widgets in Top have
    // negative y, down from its origin; those in Bottom have positive y. The pause button, 100
    // wide at x 320, ends at 370, 14 units inside the edge.
    qv::GameObject* topGroup = w.CreateObject("Top", &layout->transform());
    qv::GameObject* bottomGroup = w.CreateObject("Bottom", &layout->transform());
    view->layout = &layout->transform();
    view->topAnchor = &topGroup->transform();
    view->bottomAnchor = &bottomGroup->transform();
    qv::Transform& top = topGroup->transform();
    qv::Transform& bottom = bottomGroup->transform();

    // Score and crystals, top left; pause, top right.
    view->lbScore = Label(w, "lbScore", top, {-150, -52}, 400, 48, "0", 5);
    view->lbScore->SetAlignment(qv::UITextAlignment::Left);
    Sprite(w, "CrystalIcon", top, BATTLE_CRYSTAL, {-332, -112}, {44, 44}, 5);
    view->lbCrystal = Label(w, "lbCrystal", top, {-150, -112}, 300, 36, "0", 5, {0.7f, 0.93f, 1, 1});
    view->lbCrystal->SetAlignment(qv::UITextAlignment::Left);
    auto* pause = Button(w, "btnPause", top, BATTLE_PAUSE, {320, -70}, {100, 100}, "", Call(self, &InGameView::OnPause), 6);
    view->btnPause = &pause->transform();

    // The hit-point bar under the score.
    Sprite(w, "hpFrame", top, BATTLE_HP_FRAME, {-100, -160}, {440, 40}, 5);
    // Same centre as the frame but 16 units narrower and 14 less high, so a rim of 8 and 7 units
    // shows around it; depth 6 puts it over the frame's 5.
    auto* fill = Sprite(w, "forground", top, BATTLE_HP_FILL, {-100, -160}, {424, 26}, 6);
    view->forground = fill;
    auto* bar = fill->gameObject().AddComponent<qv::UIProgressBar>();
    bar->foregroundWidget = fill;
    view->hpSlider = bar;

    // The race panel under the bar, slid out of sight between passings.
    qv::GameObject* panel = w.CreateObject("ranking", &top);
    panel->transform().SetLocalPosition({150, 0, 0});
    qv::GameObject* panelBody = w.CreateObject("body", &panel->transform());
    // The two offsets add up: within Top the body is centred on 150, -250, so its 96-high frame
    // spans y -202 to -298, below the hit-point frame that ends at -180.
    panelBody->transform().SetLocalPosition({0, -250, 0});
    Sprite(w, "frame", panelBody->transform(), BATTLE_RACE_PANEL, {0, 0}, {400, 96}, 7);
    view->imageFriend = Widget<qv::UITexture>(w, "imageFriend", panelBody->transform(), {-150, 0}, {70, 70}, 8);
    view->imageFriend->SetTextureName(BATTLE_NO_IMAGE);
    // The id of the picture imageFriend starts with; change the two together.
    view->noimage = qv::Textures::IdOf(BATTLE_NO_IMAGE);
    view->orderFriend = Label(w, "orderFriend", panelBody->transform(), {-150, -30}, 60, 24, "", 9);
    view->nameFriend = Label(w, "nameFriend", panelBody->transform(), {40, 18}, 260, 26, "", 8);
    view->scoreFriend = Label(w, "scoreFriend", panelBody->transform(), {40, -18}, 260, 30, "", 8, {1, 0.85f, 0.4f, 1});
    view->ranking = panel;

    // Shield and bomb, bottom corners, only when bought.
    view->shieldBtn = Button(w, "shieldBtn", bottom, BATTLE_SHIELD, {-310, 120}, {120, 120}, "",
                             Call(self, &InGameView::OnClickShieldBtn), 6);
    // The count is a child of its button, so it moves with it. It leans towards the middle of the
    // screen: x 40 here, -40 on the bomb button in the other corner.
    view->shieldLb = Label(w, "shieldLb", view->shieldBtn->transform(), {40, -44}, 60, 34, "0", 8);
    view->bombBtn = Button(w, "bombBtn", bottom, BATTLE_BOMB, {310, 120}, {120, 120}, "",
                           Call(self, &InGameView::OnClickBombBtn), 6);
    view->bombLb = Label(w, "bombLb", view->bombBtn->transform(), {-40, -44}, 60, 34, "0", 8);
    // Both start hidden, so showing one means activating the button's object, not just setting its
    // count.
    view->shieldBtn->gameObject().SetActive(false);
    view->bombBtn->gameObject().SetActive(false);
    return root;
}

qv::GameObject* BuildVictoryDialog(qv::World& w, qv::Transform* parent) {
    // Filled by DialogFrame through a reference; it must not be used before that call.
    qv::GameObject* content = nullptr;
    qv::GameObject* root = DialogFrame(w, "VictoryDialog", parent, {620, 700}, "Result", content);
    auto* dialog = root->AddComponent<VictoryDialog>();
    qv::Ref<VictoryDialog> self = dialog;
    qv::Transform& c = content->transform();
    ScoreRows(w, c, 130, dialog->scoreLb, dialog->bestScoreLb, dialog->crystalLb);
    // Reaches x 295 and y 325, inside the panel's top right corner at 310, 350. Its text is a
    // child, so switching the badge's object covers both.
    qv::UISprite* badge = Sprite(w, "newBestScoreObject", c, BATTLE_BEST_BADGE, {220, 250}, {150, 150}, 4);
    Label(w, "Label", badge->transform(), {0, -4}, 140, 26, "New best!", 5, {0.35f, 0.15f, 0, 1})
        ->SetEffect(qv::UILabelEffect::None);
    dialog->newBestScoreObject = &badge->gameObject();
    badge->gameObject().SetActive(false);
    dialog->okBtn = Button(w, "okBtn", c, BUTTON_START, {0, -250}, {300, 100}, "OK", Call(self, &VictoryDialog::OnClickOk), 4);
    return root;
}

qv::GameObject* BuildPauseDialog(qv::World& w, qv::Transform* parent) {
    qv::GameObject* content = nullptr;
    qv::GameObject* root = DialogFrame(w, "PauseDialog", parent, {620, 700}, "Paused", content);
    auto* dialog = root->AddComponent<PauseDialog>();
    qv::Ref<PauseDialog> self = dialog;
    qv::Transform& c = content->transform();
    ScoreRows(w, c, 130, dialog->scoreLb, dialog->bestScoreLb, dialog->crystalLb);
    // Two buttons 260 wide at -140 and 140 leave 20 units between them.
    dialog->resumetn = Button(w, "resumetn", c, BUTTON_GREEN, {-140, -250}, {260, 96}, "Resume",
                              Call(self, &PauseDialog::OnClickResume), 4);
    dialog->exitBtn = Button(w, "exitBtn", c, BUTTON_RED, {140, -250}, {260, 96}, "Exit",
                             Call(self, &PauseDialog::OnClickExit), 4);
    return root;
}

qv::GameObject* BuildReviveDialog(qv::World& w, qv::Transform* parent) {
    qv::GameObject* content = nullptr;
    qv::GameObject* root = DialogFrame(w, "ReviveDialog", parent, {620, 720}, "Continue?", content);
    auto* dialog = root->AddComponent<ReviveDialog>();
    qv::Ref<ReviveDialog> self = dialog;
    qv::Transform& c = content->transform();
    Widget<qv::UITexture>(w, "ring", c, {0, 110}, {200, 200}, 2)->SetTextureName(BATTLE_SHIELD);
    dialog->timer = Label(w, "timer", c, {0, 106}, 200, 110, "5", 4, {1, 1, 1, 1});
    Label(w, "Text", c, {0, -40}, 560, 32, "Revive your ship and keep your score", 3, {0.75f, 0.88f, 1, 1});
    auto* crystal = Button(w, "crystalBtn", c, BUTTON_START, {-140, -220}, {270, 110}, "",
                           Call(self, &ReviveDialog::OnCrystalReviveButtonClick), 4);
    Sprite(w, "CrystalIcon", crystal->transform(), BATTLE_CRYSTAL, {-70, 2}, {44, 44}, 6);
    // The price is read from the component once, while the tree is built. The label is not stored
    // in the dialog here, so changing crystalRevive later does not by itself change the text.
    Label(w, "Label", crystal->transform(), {24, 4}, 150, 40, std::to_string(dialog->crystalRevive), 6);
    Button(w, "videoBtn", c, BUTTON_VIOLET, {140, -220}, {270, 110}, "Watch video",
           Call(self, &ReviveDialog::OnFreeReviveButtonClick), 4);
    return root;
}

qv::GameObject* BuildNotifyDialog(qv::World& w, qv::Transform* parent) {
    qv::GameObject* content = nullptr;
    qv::GameObject* root = DialogFrame(w, "NotifyDialog", parent, {600, 460}, "", content);
    auto* dialog = root->AddComponent<NotifyDialog>();
    qv::Ref<NotifyDialog> self = dialog;
    qv::Transform& c = content->transform();
    // Although the frame is given an empty title, DialogFrame must still make a child of content
    // named Title that carries a UILabel.
    dialog->titleLb = content->transform().Find("Title")->gameObject().GetComponent<qv::UILabel>();
    dialog->contentLb = Label(w, "contentLb", c, {0, 10}, 540, 34, "", 3, {0.85f, 0.92f, 1, 1});
    dialog->contentLb->SetOverflow(qv::UILabelOverflow::ResizeHeight);
    dialog->okBtn = Button(w, "okBtn", c, BUTTON_START, {0, -150}, {260, 96}, "OK", Call(self, &NotifyDialog::OnClickOk), 4);
    return root;
}

}  // namespace

void RegisterBattleViewTemplates() {
    // The art goes first, so its pictures are registered before a builder can use their names.
    RegisterBattleUiArt();
    qv::Resources::RegisterTemplate("View/InGameView", BuildInGameView);
    qv::Resources::RegisterTemplate("View/VictoryDialog", BuildVictoryDialog);
    qv::Resources::RegisterTemplate("View/PauseDialog", BuildPauseDialog);
    qv::Resources::RegisterTemplate("View/ReviveDialog", BuildReviveDialog);
    qv::Resources::RegisterTemplate("View/NotifyDialog", BuildNotifyDialog);
}

}  // namespace quelvar::content
