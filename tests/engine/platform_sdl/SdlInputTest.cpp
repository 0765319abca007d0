// SDL events become touches, the back key and application events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlInput.h"

using namespace qv;

namespace {

// Each test hands hand-built SDL_Event values to one SdlInput, which passes them on to a World,
// and then checks the touches, screen size, sound volume or callbacks that result. Touches and the
// back key are read after world.Step, while window and quit events take effect as they are
// handled, so those tests never step. The probe component writes each application callback into
// this shared list, which lets a test compare the callbacks and their order in one go.
std::vector<std::string> journal;

class AppProbe : public Component {
public:
    void OnApplicationPause(bool p) override { journal.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { journal.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { journal.push_back("quit"); }
};

// Positions are in window units with y growing downwards, as SDL reports them. Passing
// SDL_TOUCH_MOUSEID as `which` marks the event as one SDL made up from a finger.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union and its motion and button members are laid out differently, so the
    // position has to be written through the member that belongs to the type.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

// Finger positions are fractions of the window from 0 to 1, not pixels, with y again growing
// downwards.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A non-zero repeat marks the events SDL sends while a key is held down.
SDL_Event Key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// data1 and data2 carry the new width and height for a size change; the focus, minimise and
// restore events leave them at 0.
SDL_Event Window(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list outlives the fixture, so entries of an earlier test would otherwise show up in
        // this one.
        journal.clear();
        // A 540 x 960 window drawn at twice the density.
        input.SetWindowSize(540, 960, 1080, 1920);
        world.CreateObject("Probe")->AddComponent<AppProbe>();
    }
    // The screen size is static and input.SetWindowSize changes it, so it is put back for the
    // tests that follow.
    void TearDown() override { Screen::SetSize(1080, 1920); }
    void Feed(const SDL_Event& e) { input.Handle(e, world); }
    World world;
    SdlInput input;
};

TEST_F(SdlInputTest, MouseIsFingerZeroInScreenPixelsFromTheBottomLeft) {
    // At density 2 the point (100, 200) is pixel (200, 400) from the top, which is 1920 - 400 =
    // 1520 from the bottom.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    world.Step(1.0f / 60);
    ASSERT_EQ(world.Input().TouchCount(), 1u);
    const Touch& down = world.Input().GetTouch(0);
    EXPECT_EQ(down.fingerId, 0);
    EXPECT_EQ(down.phase, TouchPhase::Began);
    EXPECT_EQ(down.position, (Vector2{200, 1920 - 400}));

    // Ten units right and ten up are 20 pixels each; the y delta is positive because the axis is
    // flipped.
    Feed(Mouse(SDL_MOUSEMOTION, 110, 190));
    world.Step(1.0f / 60);
    const Touch& drag = world.Input().GetTouch(0);
    EXPECT_EQ(drag.phase, TouchPhase::Moved);
    EXPECT_EQ(drag.deltaPosition, (Vector2{20, 20}));

    Feed(Mouse(SDL_MOUSEBUTTONUP, 110, 190));
    world.Step(1.0f / 60);
    // An ended touch is still listed for the step that follows its release, and is gone in the one
    // after.
    EXPECT_EQ(world.Input().GetTouch(0).phase, TouchPhase::Ended);
    Feed(Mouse(SDL_MOUSEMOTION, 300, 300));  // hovering is no touch
    world.Step(1.0f / 60);
    EXPECT_EQ(world.Input().TouchCount(), 0u);
}

TEST_F(SdlInputTest, FingersTakeTheLowestFreeIdsAndTouchCopiesOfTheMouseAreSkipped) {
    Feed(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    // This is the same point as the finger above: 270 x 2 = 540 and 240 x 2 = 480 from the top.
    // Were it counted, there would be three touches instead of two.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID));
    Feed(Finger(SDL_FINGERDOWN, 9002, 0.1f, 0.9f));
    world.Step(1.0f / 60);
    ASSERT_EQ(world.Input().TouchCount(), 2u);
    const Touch* first = world.Input().FindTouch(0);
    const Touch* second = world.Input().FindTouch(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->position, (Vector2{540, 1440}));
    // 0.1 x 1080 = 108 and (1 - 0.9) x 1920 = 192; the tolerance is there because neither fraction
    // is exact as a float.
    EXPECT_NEAR(second->position.x, 108, 1e-3f);
    EXPECT_NEAR(second->position.y, 192, 1e-3f);

    // An id freed in a frame is not taken again in the same frame, where its touch is ending.
    input.BeginEvents();
    // Finger 9001 held id 0 and 9002 still holds 1, so the newcomer gets 2.
    Feed(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f));
    Feed(Finger(SDL_FINGERDOWN, 9003, 0.5f, 0.5f));
    world.Step(1.0f / 60);
    EXPECT_EQ(world.Input().FindTouch(0)->phase, TouchPhase::Ended);
    ASSERT_NE(world.Input().FindTouch(2), nullptr);
    EXPECT_EQ(world.Input().FindTouch(2)->position, (Vector2{540, 960}));
    // The next batch of events begins here, which makes id 0 free to be taken again.
    input.BeginEvents();
    Feed(Finger(SDL_FINGERDOWN, 9004, 0.25f, 0.5f));
    world.Step(1.0f / 60);
    const Touch* reused = world.Input().FindTouch(0);
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->phase, TouchPhase::Began);
    EXPECT_EQ(reused->position, (Vector2{270, 960}));
}

TEST_F(SdlInputTest, EscapeAndAndroidBackAreTheBackKeyButNotRepeats) {
    struct Case {
        SDL_Keycode key;
        Uint8 repeat;
        bool back;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, 0, true}, {SDLK_AC_BACK, 0, true}, {SDLK_ESCAPE, 1, false}, {SDLK_SPACE, 0, false}};
    // No key-up is ever fed, so the false rows also show that a back press from an earlier row
    // does not last into the next step.
    for (const Case& c : cases) {
        Feed(Key(c.key, c.repeat));
        world.Step(1.0f / 60);
        EXPECT_EQ(world.Input().BackKeyDown(), c.back) << c.key;
    }
}

TEST_F(SdlInputTest, WindowEventsBecomeApplicationEventsAndScreenSize) {
    AudioSystem& audio = world.System<AudioSystem>();
    // Losing focus pauses (the battle's pause path) and ducks the sound.
    Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(audio.Ducked());
    // Ducking lowers the mixer's volume only; the master volume set on the audio system keeps its
    // value, so it can be restored on focus.
    EXPECT_FLOAT_EQ(audio.Mixer().MasterVolume(), AudioSystem::DUCKED_VOLUME);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
    EXPECT_FALSE(input.Paused());  // still drawn: only minimising stops the frames
    Feed(Window(SDL_WINDOWEVENT_MINIMIZED));
    Feed(Window(SDL_WINDOWEVENT_MINIMIZED));  // already paused
    EXPECT_TRUE(input.Paused());
    Feed(Window(SDL_WINDOWEVENT_RESTORED));  // shown again, but still without focus
    EXPECT_TRUE(audio.Ducked());
    Feed(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(audio.Ducked());
    EXPECT_FLOAT_EQ(audio.Mixer().MasterVolume(), 1.0f);
    // 600 x 800 at density 2 is 1200 x 1600 pixels, and a 9:16 area of full height is 1600 x 9 /
    // 16 = 900 wide.
    Feed(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 800));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Feed(quit);
    Feed(quit);
    // The repeated minimise and the second quit add no entries. Pause comes before blur, and focus
    // before resume.
    EXPECT_EQ(journal, (std::vector<std::string>{"pause", "blur", "focus", "resume", "quit"}));
    EXPECT_TRUE(input.QuitRequested());
    // The window's density is kept; a 3:4 window shows the 9:16 game area pillarboxed.
    EXPECT_EQ(Screen::Width(), 900);
    EXPECT_EQ(Screen::Height(), 1600);
}

TEST_F(SdlInputTest, MinimisingWhileUnfocusedPausesOnceAndResumesWithTheLastOfThem) {
    Feed(Window(SDL_WINDOWEVENT_MINIMIZED));
    // The pause is already in force, so losing focus adds only the blur.
    Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Feed(Window(SDL_WINDOWEVENT_FOCUS_GAINED));  // focus back, still minimised: no resume yet
    Feed(Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(journal, (std::vector<std::string>{"pause", "blur", "focus", "resume"}));
}

TEST_F(SdlInputTest, APillarboxedWindowMapsPressesIntoTheGameAreaAndIgnoresTheBars) {
    // 1920 x 1080 at density 1: the 9:16 area is 608 x 1080, 656 pixels in from the left.
    input.SetWindowSize(1920, 1080, 1920, 1080);
    // 1080 x 9 / 16 is 607.5, rounded to 608, which leaves (1920 - 608) / 2 = 656 for each bar.
    EXPECT_EQ(Screen::Width(), 608);
    EXPECT_EQ(Screen::Height(), 1080);
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 500));  // on the left bar: no touch
    world.Step(1.0f / 60);
    EXPECT_EQ(world.Input().TouchCount(), 0u);
    Feed(Mouse(SDL_MOUSEBUTTONUP, 100, 500));
    world.Step(1.0f / 60);
    input.BeginEvents();
    // The area's left edge is taken off: 960 - 656 = 304, and 1080 - 540 = 540 from the bottom.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 960, 540));
    world.Step(1.0f / 60);
    ASSERT_EQ(world.Input().TouchCount(), 1u);
    EXPECT_EQ(world.Input().GetTouch(0).position, (Vector2{304, 540}));
    // A drag that wanders onto the bar stays at the area's edge.
    Feed(Mouse(SDL_MOUSEMOTION, 1800, 10));
    world.Step(1.0f / 60);
    // 1800 - 656 = 1144 lies beyond the area and is held at its width of 608, while y still
    // follows the mouse: 1080 - 10 = 1070.
    EXPECT_EQ(world.Input().GetTouch(0).position, (Vector2{608, 1070}));
}

}  // namespace
