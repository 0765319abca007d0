// The orthographic camera: size from the screen height, world <-> screen.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

using namespace qv;

namespace {

// Creates cameras in a fresh World and checks their numbers against a screen of known size. The
// screen size is global state shared with other tests, so it is set before and restored after each
// one. Cameras read it when asked, so a test may resize the screen after creating them.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1080, 1920); }
    void TearDown() override { Screen::SetSize(1080, 1920); }
    World world;
};

TEST_F(CameraTest, SizeFollowsScreenHeightAtOneHundredPixelsPerUnit) {
    Camera* camera = world.CreateObject("Main Camera")->AddComponent<Camera>();
    // Half the screen height in units: 1920 / 2 / 100 = 9.6. At 1280 pixels it becomes 6.4.
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 9.6f);
    EXPECT_FLOAT_EQ(camera->View().PixelsPerUnit(), 100.0f);
    Screen::SetSize(720, 1280);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 6.4f);
    // A size set by hand stops following the screen: it stays 5 after the resize, and the scale
    // becomes 1920 / (2 * 5) = 192 pixels per unit.
    camera->SetOrthographicSize(5);
    Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5.0f);
    EXPECT_FLOAT_EQ(camera->View().PixelsPerUnit(), 192.0f);
}

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
    GameObject* go = world.CreateObject("Main Camera");
    go->transform().SetPosition({2, -3, -10});
    Camera* camera = go->AddComponent<Camera>();
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // Half the view is 5.4 by 9.6 units, and screen y grows upwards. The last point lies one unit
    // right of and above the camera, so it lands at 540 + 100 and 960 + 100.
    const Case cases[] = {
        {{2, -3, 0}, {540, 960, 0}},            // the camera's centre is the screen's centre
        {{2 - 5.4f, -3 - 9.6f, 0}, {0, 0, 0}},  // bottom-left corner
        {{2 + 5.4f, -3 + 9.6f, 0}, {1080, 1920, 0}},
        {{3, -2, 4}, {640, 1060, 4}},  // one unit = 100 pixels; z carried through
    };
    for (const Case& c : cases) {
        const Vector3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_FLOAT_EQ(s.z, c.screen.z);
        const Vector3 back = camera->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    }
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedOneAndForgetsDisabledOnes) {
    Camera* first = world.CreateObject("A")->AddComponent<Camera>();
    GameObject* tagged = world.CreateObject("B");
    tagged->SetTag("MainCamera");
    Camera* main = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    // The tagged camera still exists but is disabled, so no candidate remains and Main returns
    // null.
    world.Destroy(&first->gameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
