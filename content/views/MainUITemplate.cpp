#include "content/views/MainUITemplate.h"

#include "content/art/MenuArt.h"
#include "content/art/MenuShellArt.h"
#include "content/views/TemplateKit.h"
#include "game/ui/CustomAnchor.h"
#include "game/ui/FitToDesignHeight.h"
#include "game/ui/MainUI.h"

namespace quelvar::content {
namespace {
// The shell is drawn for a screen 1024 units tall and fitted to the real
// height; the top bar is also scaled by the width ratio (by the shell), so it
// spans the width at every shape. Widget depths keep it above the views and
// below the dialogs' panel.
constexpr int DEPTH = 30;
constexpr float BAR_SHOWN_Y = 0, BAR_HIDDEN_Y = 150;  // the bar hangs from its top edge
constexpr float SIDE_SHOWN_X = 66, SIDE_HIDDEN_X = 160;
constexpr float MOVE_SECONDS = 0.35f;

const char* TOP_BAR_PATH = "Content/Top/TopBar";
const char* LEFT_PATH = "Content/Left/Content";
const char* RIGHT_PATH = "Content/Right/Content";

qv::GameObject* Group(qv::World& w, const char* name, qv::Transform& parent) { return w.CreateObject(name, &parent); }

qv::GameObject* Fitted(qv::World& w, const char* name, qv::Transform& parent, float designHeight = 1024,
                       bool byWidthRate = false) {
    qv::GameObject* group = Group(w, name, parent);
    auto* fit = group->AddComponent<FitToDesignHeight>();
    fit->designHeight = designHeight;
    fit->byWidthRate = byWidthRate;
    return group;
}

// A group pinned to a side of the screen; inside it, design units. Groups
// that keep their share of the width (the side buttons) say byWidthRate;
// the top bar gets the width ratio from the shell itself.
qv::GameObject* Anchored(qv::World& w, const char* name, qv::Transform& parent, Side side, bool byWidthRate = false) {
    qv::GameObject* group = Fitted(w, name, parent, 1024, byWidthRate);
    group->AddComponent<CustomAnchor>()->side = side;
    return group;
}

// A side button: the hexagonal frame with an icon (or the avatar) inside.
qv::UISprite* SideButton(qv::World& w, const char* name, qv::Transform& column, float y, const char* icon,
                         std::function<void()> onClick) {
    qv::UISprite* frame = Button(w, name, column, SHELL_SIDE_FRAME, {0, y}, {112, 112}, "", std::move(onClick), DEPTH);
    if (icon != nullptr) Widget<qv::UITexture>(w, "Icon", frame->transform(), {0, 0}, {72, 72}, DEPTH + 1)->SetTextureName(icon);
    return frame;
}

qv::UILabel* Counter(qv::World& w, const char* name, qv::Transform& bar, float x, const char* icon) {
    // The bar hangs from its top edge: its middle band is 48 units down.
    Sprite(w, "Frame", bar, SHELL_COUNTER, {x, -48}, {200, 54}, DEPTH + 1);
    Widget<qv::UITexture>(w, "Icon", bar, {x - 86, -48}, {52, 52}, DEPTH + 2)->SetTextureName(icon);
    qv::UILabel* value = Label(w, name, bar, {x + 4, -48}, 150, 32, "0", DEPTH + 3);
    value->SetAlignment(qv::UITextAlignment::Right);
    return value;
}

qv::UIAnimTrack Track(const char* path, qv::Vector3 from, qv::Vector3 to, qv::Ease ease) {
    return {path, qv::UIAnimProperty::LocalPosition, {{0, from, qv::Ease::Linear}, {MOVE_SECONDS, to, ease}}};
}

// The shell's six states; each moves the bar and the two side columns.
void AddStates(qv::UIAnimator& animator) {
    const qv::Vector3 barIn{0, BAR_SHOWN_Y, 0}, barOut{0, BAR_HIDDEN_Y, 0};
    const qv::Vector3 leftIn{SIDE_SHOWN_X, 0, 0}, leftOut{-SIDE_HIDDEN_X, 0, 0};
    const qv::Vector3 rightIn{-SIDE_SHOWN_X, 0, 0}, rightOut{SIDE_HIDDEN_X, 0, 0};
    const qv::Ease in = qv::Ease::OutBack, out = qv::Ease::InBack;
    struct Spec {
        const char* name;
        qv::Vector3 barFrom, barTo, leftFrom, leftTo, rightFrom, rightTo;
    } specs[] = {
        {"MainUIStart", barOut, barOut, leftOut, leftOut, rightOut, rightOut},
        {"Show", barOut, barIn, leftOut, leftIn, rightOut, rightIn},
        {"MainUIShowTopBar", barOut, barIn, leftOut, leftOut, rightOut, rightOut},
        {"MainUIHideTopBar", barIn, barOut, leftIn, leftOut, rightIn, rightOut},
        {"MainUIOpenFeature", barIn, barIn, leftOut, leftIn, rightOut, rightIn},
        {"MainUICloseFeature", barIn, barIn, leftIn, leftOut, rightIn, rightOut},
    };
    for (const Spec& spec : specs) {
        qv::UIAnimState s;
        s.name = spec.name;
        const bool entering = spec.barTo == barIn && spec.barFrom == barOut;
        s.clip.tracks = {Track(TOP_BAR_PATH, spec.barFrom, spec.barTo, entering ? in : out),
                         Track(LEFT_PATH, spec.leftFrom, spec.leftTo, spec.leftTo == leftIn ? in : out),
                         Track(RIGHT_PATH, spec.rightFrom, spec.rightTo, spec.rightTo == rightIn ? in : out)};
        animator.AddState(std::move(s));
    }
}
}  // namespace

MainUI* BuildMainUI(qv::World& w, qv::Transform& uiRoot) {
    RegisterMenuArt();
    qv::GameObject* shellObject = w.CreateObject("MainUI", &uiRoot);
    qv::UIAnimator* animator = shellObject->AddComponent<qv::UIAnimator>();
    AddStates(*animator);
    auto* shell = shellObject->AddComponent<MainUI>();
    qv::Ref<MainUI> self = shell;
    qv::Transform& root = shellObject->transform();

    auto* background = Widget<qv::UITexture>(w, "BG", root, {0, 0}, {1440, 2560}, -10);
    shell->BG = background;

    qv::GameObject* content = Group(w, "Content", root);
    // The top bar: back on the left, the two counters, settings on the right.
    qv::GameObject* top = Anchored(w, "Top", content->transform(), Side::Top);
    auto* bar = Widget<qv::UITexture>(w, "TopBar", top->transform(), {0, BAR_HIDDEN_Y}, {768, 136}, DEPTH);
    bar->SetTextureName(SHELL_TOP_BAR);
    bar->SetPivot(qv::UIPivot::Top);
    shell->topBar = &bar->transform();
    qv::Transform& b = bar->transform();
    qv::UISprite* back = Button(w, "backBtn", b, BUTTON_BACK, {-320, -54}, {92, 92}, "", Call(self, &MainUI::OnClickBack), DEPTH + 2);
    shell->backBtn = back->gameObject().GetComponent<qv::UIButton>();
    shell->CrystalNumb = Counter(w, "CrystalNumb", b, -112, SHELL_CRYSTAL);
    shell->CashNumb = Counter(w, "CashNumb", b, 136, SHELL_CASH);
    qv::UISprite* setting = Button(w, "settingBtn", b, SHELL_SETTING, {320, -54}, {92, 92}, "",
                                   Call(self, &MainUI::OnClickSetting), DEPTH + 2);
    shell->settingBtn = setting->gameObject().GetComponent<qv::UIButton>();
    auto* friendAvatar = Widget<qv::UITexture>(w, "friendAvatar", b, {0, -102}, {70, 70}, DEPTH + 4);
    friendAvatar->SetTextureName(SHELL_DEFAULT_AVATAR);
    friendAvatar->gameObject().SetActive(false);
    shell->friendAvatar = friendAvatar;

    // The side buttons, in two columns on the screen's edges.
    qv::GameObject* left = Anchored(w, "Left", content->transform(), Side::Left, true);
    qv::GameObject* leftColumn = Group(w, "Content", left->transform());
    leftColumn->transform().SetLocalPosition({-SIDE_HIDDEN_X, 0, 0});
    qv::UISprite* profile = SideButton(w, "Profile", leftColumn->transform(), 160, nullptr, Call(self, &MainUI::OnProfileButtonClick));
    Widget<qv::UITexture>(w, "Avatar", profile->transform(), {0, 0}, {76, 76}, DEPTH + 1)->SetTextureName(SHELL_DEFAULT_AVATAR);
    SideButton(w, "Mail", leftColumn->transform(), 30, SHELL_MAIL, Call(self, &MainUI::OnMailButtonClick));

    qv::GameObject* right = Anchored(w, "Right", content->transform(), Side::Right, true);
    qv::GameObject* rightColumn = Group(w, "Content", right->transform());
    rightColumn->transform().SetLocalPosition({SIDE_HIDDEN_X, 0, 0});
    SideButton(w, "DailyBonus", rightColumn->transform(), 160, SHELL_GIFT, Call(self, &MainUI::OnDailyBonusButtonClick));
    qv::UISprite* spin = SideButton(w, "Spin", rightColumn->transform(), 30, SHELL_SPIN, Call(self, &MainUI::OnSpinButtonClick));
    Widget<qv::UITexture>(w, "Notify", spin->transform(), {38, 38}, {40, 40}, DEPTH + 3)->SetTextureName(SHELL_BADGE);

    // The busy indicator, bottom right, pulsing while shown.
    qv::GameObject* corner = Anchored(w, "BottomRight", root, Side::BottomRight, true);
    corner->AddComponent<qv::UIPanel>()->SetDepth(101);
    auto* busy = Widget<qv::UITexture>(w, "loadingIndicator", corner->transform(), {-70, 70}, {72, 72}, DEPTH + 20);
    busy->SetTextureName(SHELL_BUSY);
    auto* pulse = busy->gameObject().AddComponent<qv::UIAnimator>();
    qv::UIAnimState spinning{"Busy", {{{"", qv::UIAnimProperty::Alpha, {{0, {1, 0, 0}}, {0.5f, {0.35f, 0, 0}, qv::Ease::InOutSine}, {1, {1, 0, 0}, qv::Ease::InOutSine}}}}, true}, 1, ""};
    pulse->AddState(std::move(spinning));
    pulse->Play("Busy");
    busy->gameObject().SetActive(false);
    shell->loadingIndicator = &busy->gameObject();

    // The loading picture over everything, drawn for a 512-unit-tall screen.
    qv::GameObject* loadingFit = Fitted(w, "LoadingLayer", root, 512);
    loadingFit->AddComponent<qv::UIPanel>()->SetDepth(100);
    auto* loading = Widget<qv::UITexture>(w, "Loading", loadingFit->transform(), {0, 0}, {384, 512}, 200);
    loading->SetTextureName(SHELL_LOADING);
    loading->gameObject().SetActive(false);
    shell->Loading = loading;
    return shell;
}

}  // namespace quelvar::content
