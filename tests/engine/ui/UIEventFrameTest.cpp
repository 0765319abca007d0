// When UI events arrive within the frame: a quick click still clicks, and
// every component sees a click in the frame it happened, whether it was
// created before or after the UI camera.
#include <gtest/gtest.h>

#include "UITestScene.h"

using namespace qv;
using namespace qv::test;

namespace {

TEST(UIEventFrame, AQuickClickPressesTheButtonOnce) {
    UITestScene scene;
    UIWidget* widget = scene.Add("Button", nullptr, {0, 0}, {200, 100});
    auto* button = widget->gameObject().AddComponent<UIButton>();
    auto* probe = widget->gameObject().AddComponent<EventProbe>();
    int clicks = 0;
    button->onClick.push_back([&] { ++clicks; });
    scene.Step();
    // A mouse click or touchpad tap: press and release before one frame.
    scene.world.Input().QueueTouchDown(0, scene.Pixel({0, 0}));
    scene.world.Input().QueueTouchUp(0, scene.Pixel({0, 0}));
    scene.Step();
    EXPECT_EQ(probe->presses, 1);
    EXPECT_EQ(clicks, 0);  // the release arrives in the next frame
    scene.Step(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->presses, 1);
    EXPECT_EQ(probe->releases, 1);
    EXPECT_EQ(probe->clicks, 1);
    EXPECT_FALSE(scene.camera->IsPressed(widget->gameObject()));
}

// Notes the frame in which its Update first sees the probe's click.
class ClickWatcher : public Component {
public:
    Ref<EventProbe> probe;
    int seenInFrame = -1;
    void Update() override {
        const EventProbe* p = probe.Get();
        if (seenInFrame < 0 && p != nullptr && p->clicks > 0) seenInFrame = Time::FrameCount();
    }
};

// Records the frame of each click it hears.
class FrameProbe : public EventProbe {
public:
    int clickFrame = -1;
    void OnClick() override {
        EventProbe::OnClick();
        clickFrame = Time::FrameCount();
    }
};

class UIEventOrderTest : public ::testing::TestWithParam<bool> {};

TEST_P(UIEventOrderTest, AClickIsSeenInItsOwnFrameWhateverTheCreationOrder) {
    const bool watcherFirst = GetParam();
    ClickWatcher* watcher = nullptr;
    UITestScene scene([&](World& world) {
        if (watcherFirst) watcher = world.CreateObject("Watcher")->AddComponent<ClickWatcher>();
    });
    if (!watcherFirst) watcher = scene.world.CreateObject("Watcher")->AddComponent<ClickWatcher>();
    auto* probe = scene.Add("Button", nullptr, {0, 0}, {200, 100})->gameObject().AddComponent<FrameProbe>();
    watcher->probe = probe;
    scene.Step();
    scene.Tap({0, 0});
    ASSERT_EQ(probe->clicks, 1);
    EXPECT_EQ(watcher->seenInFrame, probe->clickFrame) << (watcherFirst ? "watcher first" : "camera first");
}

INSTANTIATE_TEST_SUITE_P(Orders, UIEventOrderTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WatcherFirst" : "CameraFirst"; });

}  // namespace
