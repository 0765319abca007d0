// Buttons, toggles, progress bars, sliders, text inputs and grids, driven by taps.
#include <gtest/gtest.h>

#include "UITestScene.h"

using namespace qv;
using namespace qv::test;

namespace {

// Each test gets its own scene, builds the controls it needs in it and drives them with touches at
// positions in UI units measured from the centre. State kept in static members, such as the
// current button, is checked where a test relies on it.
class UIControlsTest : public ::testing::Test {
protected:
    UITestScene scene;
};

TEST_F(UIControlsTest, ButtonRunsItsClickHandlersInOrderWhileEnabled) {
    UISprite* sprite = scene.Add<UISprite>("Back", nullptr, {0, 0}, {100, 100}, 1);
    auto* button = sprite->gameObject().AddComponent<UIButton>();
    // Lies under the button with a lower depth and is larger, so it gets a touch only when the
    // button lets it through.
    UIWidget* below = scene.Add("Below", nullptr, {0, 0}, {300, 300}, 0);
    auto* belowProbe = below->gameObject().AddComponent<EventProbe>();
    std::vector<std::string> calls;
    // The button sets itself as current while its handlers run, so a shared handler can tell which
    // button called it.
    button->onClick.push_back([&] { calls.push_back(UIButton::current == button ? "first" : "?"); });
    button->onClick.push_back([&] { calls.push_back("second"); });
    scene.Tap({0, 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    // Cleared again after the handlers, so code outside a click never sees a stale button.
    EXPECT_EQ(UIButton::current, nullptr);

    // Disabled: the back button's disabled look, and touches fall through.
    button->SetNormalSprite("Button_Back_disable");
    button->SetIsEnabled(false);
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_EQ(sprite->SpriteName(), "Button_Back_disable");
    scene.Tap({0, 0});
    EXPECT_EQ(calls.size(), 2u);
    // The probe has one click in all, so the first tap, made while the button was enabled, did not
    // reach it.
    EXPECT_EQ(belowProbe->clicks, 1);

    button->SetNormalSprite("Button_Back");
    button->SetIsEnabled(true);
    EXPECT_EQ(sprite->SpriteName(), "Button_Back");
    scene.Tap({0, 0});
    // Two handlers ran on each of the two enabled taps.
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(UIControlsTest, ButtonFadesItsTargetToTheStateColourOnUnscaledTime) {
    GameObject& go = scene.Add("Button", nullptr, {0, 0}, {100, 100})->gameObject();
    UISprite* art = scene.Add<UISprite>("Art", &go.transform(), {0, 0}, {100, 100}, 0, false);
    art->SetSpriteName("Normal");
    auto* button = go.AddComponent<UIButton>();
    // The art is a separate child, so both sprite and colour changes must go to the target and not
    // to the button's own object.
    button->SetTweenTarget(&art->gameObject());
    button->SetPressedSprite("Pressed");
    button->pressed = {0.5f, 0.5f, 0.5f, 1};
    button->duration = 0.2f;
    scene.world.Time().timeScale = 0;  // a paused game
    scene.Down({0, 0});                // the fade's tween steps from the next frame on
    // The sprite changes at once with the press; only the colour takes time.
    EXPECT_EQ(art->SpriteName(), "Pressed");
    scene.Step(6);  // 0.1 s: half way
    // Half of the way from white, 1, to 0.5 is 0.75.
    EXPECT_NEAR(art->GetColor().r, 0.75f, 0.02f);
    scene.Step(12);
    // 18 frames have passed, beyond the 0.2 s fade, so the colour must match exactly.
    EXPECT_EQ(art->GetColor(), button->pressed);
    scene.Up({0, 0});
    EXPECT_EQ(art->SpriteName(), "Normal");
    // 12 frames are just the 0.2 s the fade back needs.
    scene.Step(12);
    EXPECT_EQ(art->GetColor(), Color::White());
    EXPECT_EQ(button->State(), UIButtonState::Normal);
}

TEST_F(UIControlsTest, ToggleGroupKeepsExactlyOneOn) {
    std::vector<UIToggle*> toggles;
    int changes = 0;
    for (int i = 0; i < 3; ++i) {
        auto* t = scene.Add("Tab" + std::to_string(i), nullptr, {-300.0f + 300 * i, 0}, {200, 100})
                      ->gameObject()
                      .AddComponent<UIToggle>();
        // Toggles with the same group number switch each other off; the number itself has no other
        // role here.
        t->group = 4;
        t->onChange.push_back([&] { ++changes; });
        toggles.push_back(t);
    }
    toggles[0]->SetValue(true);
    auto onCount = [&] {
        int n = 0;
        for (auto* t : toggles) n += t->Value() ? 1 : 0;
        return n;
    };
    // Each number is the tab to tap. The repeated 1 taps a toggle that is already on, which must
    // neither switch it off nor report a change.
    for (int tap : {2, 1, 1, 0, 2}) {
        scene.Tap({-300.0f + 300 * tap, 0});
        EXPECT_EQ(onCount(), 1) << "after tapping " << tap;
        EXPECT_TRUE(toggles[tap]->Value());
        EXPECT_EQ(UIToggle::GetActiveToggle(4), toggles[tap]);
    }
    // The result tells the caller that the change was refused.
    EXPECT_FALSE(toggles[2]->SetValue(false));  // the last one on stays on
    EXPECT_TRUE(toggles[2]->Value());
    // 1 (first on) + 2 per switch (one off, one on) for 0->2, 2->1, 1->0, 0->2; tapping 1 again changed
    // nothing.
    EXPECT_EQ(changes, 1 + 2 * 4);

    toggles[2]->optionCanBeNone = true;
    // This is the position of tab 2, the one still on. With none allowed, tapping it now switches
    // it off.
    scene.Tap({300, 0});
    EXPECT_EQ(onCount(), 0);
}

TEST_F(UIControlsTest, ToggleOutsideAGroupFlipsAndShowsItsCheckmark) {
    GameObject& box = scene.Add("Sound", nullptr, {0, 0}, {100, 100})->gameObject();
    UIWidget* check = scene.Add<UISprite>("Check", &box.transform(), {0, 0}, {50, 50}, 1, false);
    auto* toggle = box.AddComponent<UIToggle>();
    toggle->activeSprite = check;
    scene.Step();
    // The check is hidden before any tap, so the off state is shown from the start and not only
    // after a change.
    EXPECT_FLOAT_EQ(check->Alpha(), 0);
    scene.Tap({0, 0});
    EXPECT_TRUE(toggle->Value());
    EXPECT_FLOAT_EQ(check->Alpha(), 1);
    scene.Tap({0, 0});
    EXPECT_FALSE(toggle->Value());
}

TEST_F(UIControlsTest, ProgressBarClampsStepsAndFillsItsForeground) {
    GameObject& go = scene.Add("HP", nullptr, {0, 0}, {400, 40}, 0, false)->gameObject();
    UISprite* fill = scene.Add<UISprite>("Fill", &go.transform(), {0, 0}, {400, 40}, 1, false);
    auto* bar = go.AddComponent<UIProgressBar>();
    bar->foregroundWidget = fill;
    int changes = 0;
    bar->onChange.push_back([&] { ++changes; });
    struct Case {
        float set, expected;
        int steps;
    };
    // With 5 steps the allowed values are 0, 0.25, 0.5, 0.75 and 1, and a set value goes to the
    // nearest: 0.3 becomes 0.25 and 0.9 becomes 1. With 0 steps the value is only clamped to the
    // range 0 to 1.
    for (const Case& c :
         {Case{0.25f, 0.25f, 0}, Case{1.5f, 1, 0}, Case{-1, 0, 0}, Case{0.3f, 0.25f, 5}, Case{0.9f, 1, 5}}) {
        bar->numberOfSteps = c.steps;
        bar->SetValue(c.set);
        EXPECT_FLOAT_EQ(bar->Value(), c.expected) << c.set;
        EXPECT_FLOAT_EQ(fill->FillAmount(), c.expected) << c.set;
    }
    // Each case ends on a value different from the one before it, so each reports one change.
    EXPECT_EQ(changes, 5);
    bar->SetValue(1);  // unchanged
    EXPECT_EQ(changes, 5);
    bar->fillDirection = UIProgressFill::RightToLeft;
    // The bar still has 5 steps, and 0.5 is one of them, so it is kept as it is.
    bar->SetValue(0.5f);
    const Rect shown = fill->FilledRect();
    EXPECT_FLOAT_EQ(shown.x, 0);  // the right half of a centred 400 wide bar
    EXPECT_FLOAT_EQ(shown.width, 200);
}

TEST_F(UIControlsTest, SliderFollowsTheFinger) {
    UIWidget* track = scene.Add("Volume", nullptr, {0, 0}, {400, 40});
    auto* slider = track->gameObject().AddComponent<UISlider>();
    // The track runs from -200 to 200, so -100 gives (-100 + 200) / 400 = 0.25.
    scene.Down({-100, 0});  // a quarter along
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4);
    scene.MoveTo({100, 0});
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4);
    // The finger has left the track but still holds the slider, so the value keeps following and
    // stops at 1.
    scene.MoveTo({600, 0});  // past the end
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    scene.Up({600, 0});
}

TEST_F(UIControlsTest, InputTakesTypedTextUpToItsLimitWhileSelected) {
    GameObject& field = scene.Add("Name", nullptr, {0, 0}, {400, 60})->gameObject();
    UILabel* label = scene.Add<UILabel>("Label", &field.transform(), {0, 0}, {400, 30}, 1, false);
    auto* input = field.AddComponent<UIInput>();
    input->label = label;
    input->defaultText = "Your name";
    // Counted in code points and not bytes: each accented letter below takes two bytes but uses up
    // one place.
    input->characterLimit = 5;
    std::vector<std::string> changes, submits;
    // Reads the value through UIInput::current, which must point to the input whose handlers are
    // running.
    input->onChange.push_back([&] { changes.push_back(UIInput::current->Value()); });
    input->onSubmit.push_back([&] { submits.push_back(input->Value()); });
    scene.Step();
    // The empty field shows its default text in the label, while Value stays empty, as checked
    // below.
    EXPECT_EQ(label->Text(), "Your name");

    UIInput::InjectText("ignored");  // nothing is selected yet
    EXPECT_EQ(input->Value(), "");
    scene.Tap({0, 0});
    EXPECT_TRUE(input->IsSelected());
    UIInput::InjectText("\xC3\xA9t\xC3\xA9s!!");  // "étés!!": 6 code points, 5 kept
    // The last exclamation mark is dropped and the rest is kept; text over the limit is cut, not
    // refused.
    EXPECT_EQ(input->Value(), "\xC3\xA9t\xC3\xA9s!");
    UIInput::InjectBackspace();
    UIInput::InjectBackspace();
    UIInput::InjectBackspace();
    EXPECT_EQ(input->Value(), "\xC3\xA9t");  // whole code points go
    UIInput::InjectText("a\n");
    // The line end submits the text and doesn't become part of it.
    EXPECT_EQ(submits, (std::vector<std::string>{"\xC3\xA9t"
                                                 "a"}));
    EXPECT_EQ(label->Text(), input->Value());
    // One change for the first text, three for the backspaces and one for the "a". The cut
    // character and the line end add none.
    EXPECT_EQ(changes.size(), 5u);

    scene.Tap({0, 500});  // pressing elsewhere ends the typing
    EXPECT_FALSE(input->IsSelected());
    UIInput::InjectText("zz");
    EXPECT_EQ(input->Value(),
              "\xC3\xA9t"
              "a");
}

TEST_F(UIControlsTest, GridLaysChildrenOutInLines) {
    GameObject* go = scene.world.CreateObject("Grid", &scene.rootObject->transform());
    for (int i = 0; i < 5; ++i) scene.world.CreateObject("Cell" + std::to_string(i), &go->transform());
    go->transform().GetChild(3)->gameObject().SetActive(false);  // hidden cells take no place
    auto* grid = go->AddComponent<UIGrid>();
    grid->cellWidth = 160;
    grid->cellHeight = 300;
    // Two cells make a line: a row in the first layout, a column in the vertical one.
    grid->maxPerLine = 2;
    grid->Reposition();
    // Looks cells up by child index, which still counts the hidden one.
    auto at = [&](int i) { return go->transform().GetChild(i)->LocalPosition(); };
    EXPECT_EQ(at(0), (Vector3{0, 0, 0}));
    EXPECT_EQ(at(1), (Vector3{160, 0, 0}));
    EXPECT_EQ(at(2), (Vector3{0, -300, 0}));
    // Cell 3 is hidden, so cell 4 takes the fourth place: second column, second row. Rows go
    // downwards, so y gets smaller.
    EXPECT_EQ(at(4), (Vector3{160, -300, 0}));

    grid->arrangement = UIGridArrangement::Vertical;
    grid->pivot = UIPivot::Center;
    // The flag only asks for a new layout; the next step carries it out, unlike Reposition, which
    // works at once.
    grid->repositionNow = true;
    scene.Step();
    // Columns of two: 0,1 | 2,4, centred on the grid.
    EXPECT_EQ(at(0), (Vector3{-80, 150, 0}));
    // The four cells span 160 by 300, so centring moves each by (-80, 150): cell 1 goes from (0,
    // -300) to (-80, -150).
    EXPECT_EQ(at(1), (Vector3{-80, -150, 0}));
    EXPECT_EQ(at(4), (Vector3{80, -150, 0}));
}

}  // namespace
