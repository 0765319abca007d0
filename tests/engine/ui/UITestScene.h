#pragma once
// A UI tree on a 1080 x 1920 screen with one virtual unit per pixel, and
// helpers to build widgets and drive touches frame by frame.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"

namespace qv::test {

constexpr float FRAME = 1.0f / 60.0f;

class UITestScene {
public:
    UITestScene() : UITestScene([](World&) {}) {}
    // `beforeUi` builds what must exist before the UI root and its camera.
    template <typename Fn>
    explicit UITestScene(Fn&& beforeUi) {
        beforeUi(world);
        Screen::SetSize(1080, 1920);
        rootObject = world.CreateObject("UIRoot");
        root = rootObject->AddComponent<UIRoot>();
        root->SetScaling(UIScaling::FixedWidth);
        root->SetManualWidth(1080);
        camera = rootObject->AddComponent<UICamera>();
    }

    // A widget of type T centred at a root-local position.
    template <typename T = UIWidget>
    T* Add(const std::string& name, Transform* parent, Vector2 position, Vector2 size, int depth = 0,
           bool collider = true) {
        GameObject* go = world.CreateObject(name, parent != nullptr ? parent : &rootObject->transform());
        go->transform().SetLocalPosition(position);
        T* widget = go->AddComponent<T>();
        widget->SetDimensions(size.x, size.y);
        widget->SetDepth(depth);
        if (collider) go->AddComponent<UIBoxCollider>();
        return widget;
    }

    // Screen pixel of a root-local point.
    Vector2 Pixel(Vector2 local) const { return root->LocalToScreen(local); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(FRAME);
    }
    void Down(Vector2 local, int finger = 0) {
        world.Input().QueueTouchDown(finger, Pixel(local));
        Step();
    }
    void MoveTo(Vector2 local, int finger = 0) {
        world.Input().QueueTouchMove(finger, Pixel(local));
        Step();
    }
    void Up(Vector2 local, int finger = 0) {
        world.Input().QueueTouchUp(finger, Pixel(local));
        Step();
    }
    void Tap(Vector2 local, int finger = 0) {
        Down(local, finger);
        Up(local, finger);
    }

    World world;
    GameObject* rootObject = nullptr;
    UIRoot* root = nullptr;
    UICamera* camera = nullptr;
};

// Records what a component on an object hears.
class EventProbe : public Component, public UIEventHandler {
public:
    void OnPress(bool pressed) override { (pressed ? presses : releases)++; }
    void OnClick() override { ++clicks; }
    void OnDragStart() override { ++dragStarts; }
    void OnDrag(Vector2 delta) override {
        drags.push_back(delta);
        fingers.push_back(UICamera::CurrentTouchId());
    }
    void OnDragEnd() override { ++dragEnds; }
    void OnScroll(float delta) override { scrolled += delta; }
    int presses = 0, releases = 0, clicks = 0, dragStarts = 0, dragEnds = 0;
    float scrolled = 0;
    std::vector<Vector2> drags;
    std::vector<int> fingers;
};

}  // namespace qv::test
