// Keys and a game controller (SDL's virtual joystick) drive the virtual drag
// and the menu buttons, stepped frame by frame.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameControls.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIFocusNavigator.h"
#include "tests/engine/platform_sdl/SdlTestScene.h"
#include "tests/engine/platform_sdl/VirtualPad.h"

using namespace qv;

namespace {
// Each step gets this fixed time, so the expected distances below are exact multiples of it and
// don't depend on the real clock.
constexpr float FRAME = 1.0f / 60;

// What the ship's drag control will do: follow the finger, and the virtual drag.
class DraggedProbe : public Component {
public:
    void Update() override {
        // Adds up each frame's delta, so position holds the whole distance dragged so far and
        // stays put on frames with no drag.
        position += world().System<GameControls>().DragDelta();
    }
    Vector2 position;
};

class Clicks : public Component, public UIEventHandler {
public:
    void OnClick() override { ++clicks; }
    int clicks = 0;
};

// The event is zeroed first, so the repeat count is 0 and a key down reads as a fresh press, not
// as auto-repeat.
SDL_Event Key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = sym;
    return e;
}

class SdlControlsTest : public test::NoDisplayTest {
protected:
    void SetUp() override {
        test::NoDisplayTest::SetUp();
        input.SetWindowSize(540, 960, 1080, 1920);
        ship = world.CreateObject("Ship")->AddComponent<DraggedProbe>();
        GameObject* rootObject = world.CreateObject("UIRoot");
        auto* root = rootObject->AddComponent<UIRoot>();
        root->SetManualWidth(1080);
        rootObject->AddComponent<UICamera>();
        rootObject->AddComponent<UIFocusNavigator>();
        GameObject* button = world.CreateObject("Start", &rootObject->transform());
        button->AddComponent<UISprite>()->SetDimensions(400, 150);
        button->AddComponent<UIBoxCollider>();
        button->AddComponent<UIButton>();
        // Sits on the button's own object to receive its OnClick. This is the scene's only button,
        // so the tests press it without moving the focus first.
        start = button->AddComponent<Clicks>();
    }
    // Only hands the event over; the tests step at least one frame before they look for its
    // effect.
    void Feed(const SDL_Event& e) { input.Handle(e, world); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(FRAME);
    }
    // One frame's worth of the virtual drag at full speed on this 1080-pixel screen.
    static float FullSpeedStep() { return GameControls::DRAG_SPEED_WIDTHS_PER_SECOND * 1080 * FRAME; }

    World world;
    SdlInput input;
    DraggedProbe* ship = nullptr;
    Clicks* start = nullptr;
};

TEST_F(SdlControlsTest, ArrowsAndWasdMoveTheDraggedObjectAtTheDragSpeedAndStopOnRelease) {
    // No key up follows until later, so this one event has to keep the ship moving for all ten
    // frames.
    Feed(Key(SDL_KEYDOWN, SDLK_RIGHT));
    Frames(10);
    EXPECT_NEAR(ship->position.x, 10 * FullSpeedStep(), 1e-2);
    EXPECT_FLOAT_EQ(ship->position.y, 0);
    Feed(Key(SDL_KEYDOWN, SDLK_w));  // right and up: diagonal, no faster than straight
    Frames(1);
    // At length 1 with equal parts, x and y are each about 0.707, not 1 and 1.
    const Vector2 diagonal = world.System<GameControls>().Direction();
    EXPECT_NEAR(diagonal.Magnitude(), 1.0f, 1e-5);
    EXPECT_NEAR(diagonal.x, diagonal.y, 1e-5);
    Feed(Key(SDL_KEYUP, SDLK_RIGHT));
    Feed(Key(SDL_KEYUP, SDLK_w));
    // Taken before any frame runs after the releases, so movement in even the first of the five
    // frames would show.
    const Vector2 before = ship->position;
    Frames(5);
    EXPECT_EQ(ship->position, before);
    // A paused battle (time scale 0) does not move.
    world.Time().timeScale = 0;
    // Pressed during the pause and still held after it: the ship moves left on resuming with no
    // new event.
    Feed(Key(SDL_KEYDOWN, SDLK_a));
    Frames(5);
    EXPECT_EQ(ship->position, before);
    world.Time().timeScale = 1;
    Frames(1);
    EXPECT_LT(ship->position.x, before.x);
}

TEST_F(SdlControlsTest, LosingFocusReleasesHeldKeys) {
    Feed(Key(SDL_KEYDOWN, SDLK_LEFT));
    Frames(1);
    SDL_Event blur{};
    blur.type = SDL_WINDOWEVENT;
    blur.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key up is sent for the left arrow, so only the focus loss can stop the ship.
    Feed(blur);
    Frames(1);
    const Vector2 at = ship->position;
    Frames(3);
    EXPECT_EQ(ship->position, at);
}

TEST_F(SdlControlsTest, SpaceEnterPressTheButtonAndPAndBackspaceAreTheirOwnKeys) {
    Feed(Key(SDL_KEYDOWN, SDLK_SPACE));
    // Space is never released, so a count of 1 after three frames also shows that holding it
    // doesn't click again.
    Frames(3);
    EXPECT_EQ(start->clicks, 1);
    Feed(Key(SDL_KEYDOWN, SDLK_RETURN));
    Frames(3);
    EXPECT_EQ(start->clicks, 2);
    Feed(Key(SDL_KEYDOWN, SDLK_p));
    Frames(1);
    EXPECT_TRUE(world.System<GameControls>().Pressed(ControlButton::Pause));
    Frames(1);
    EXPECT_FALSE(world.System<GameControls>().Pressed(ControlButton::Pause));  // one frame only
    Feed(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    Frames(1);
    EXPECT_TRUE(world.Input().BackKeyDown());
    EXPECT_EQ(start->clicks, 2);
}

TEST_F(SdlControlsTest, AGamepadsStickAndDPadMoveAndItsAButtonPresses) {
    test::VirtualPad pad;
    ASSERT_TRUE(pad.Ready()) << SDL_GetError();
    // Passes SDL's queued events to the input. A virtual axis or button is set first, then
    // SDL_JoystickUpdate turns the change into events, then this delivers them.
    auto pump = [&] {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) Feed(e);
    };
    pump();  // the pad arrives and is opened as a game controller
    ASSERT_EQ(SDL_IsGameController(pad.index), SDL_TRUE);
    ASSERT_NE(pad.Joystick(), nullptr);

    // The left stick pushed fully left, after the pad is opened.
    SDL_JoystickSetVirtualAxis(pad.Joystick(), SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickUpdate();
    pump();
    Frames(6);
    // -32768 is the lowest axis value, so the stick counts as full speed: six frames, six whole
    // steps left.
    EXPECT_NEAR(ship->position.x, -6 * FullSpeedStep(), 1e-2);
    // A little push stays inside the dead zone.
    SDL_JoystickSetVirtualAxis(pad.Joystick(), SDL_CONTROLLER_AXIS_LEFTX, 4000);
    // 4000 of 32767 is about 12% of the stick's travel.
    SDL_JoystickUpdate();
    pump();
    const Vector2 at = ship->position;
    Frames(3);
    EXPECT_EQ(ship->position, at);

    SDL_JoystickSetVirtualButton(pad.Joystick(), SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    SDL_JoystickUpdate();
    pump();
    Frames(4);
    // Up on the pad is positive y, as with the W key.
    EXPECT_NEAR(ship->position.y, 4 * FullSpeedStep(), 1e-2);
    SDL_JoystickSetVirtualButton(pad.Joystick(), SDL_CONTROLLER_BUTTON_DPAD_UP, 0);
    SDL_JoystickSetVirtualButton(pad.Joystick(), SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickUpdate();
    pump();
    Frames(3);
    EXPECT_EQ(start->clicks, 1);
    SDL_JoystickSetVirtualButton(pad.Joystick(), SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(pad.Joystick(), SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickUpdate();
    pump();
    Frames(1);
    EXPECT_TRUE(world.Input().BackKeyDown());
    // The pad is a local and goes before the fixture's input does, so its controller is closed
    // while the device still exists.
    input.CloseControllers();
}

}  // namespace
