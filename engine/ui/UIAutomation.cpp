/*
 * Feeds scripted touches into a world's input, one batch of events per frame. The static calls
 * build a gesture as a list of frames and pass it to Enqueue, which sends the first batch at once
 * if nothing is running and queues the rest. RunPhase then sends one more batch after each frame's
 * input. `inFlight` marks a batch that is sent but not yet applied, which keeps gestures apart and
 * IsIdle from answering too early.
 */
#include "engine/ui/UIAutomation.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIHitTest.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITreeDump.h"

namespace qv {

UIAutomation::UIAutomation(World& w) : world(w) {
    // The queue drains only in RunPhase, which acts in the Input phase and ignores the others.
    world.AddPhaseSystem(FramePhase::Input, this);
}

void UIAutomation::Send(const Frame& frame) {
    InputState& input = world.Input();
    for (const Event& e : frame) {
        switch (e.kind) {
            case Kind::Down:
                input.QueueTouchDown(FINGER, e.position);
                break;
            case Kind::Move:
                input.QueueTouchMove(FINGER, e.position);
                break;
            case Kind::Up:
                input.QueueTouchUp(FINGER, e.position);
                break;
        }
    }
    inFlight = true;
}

void UIAutomation::Enqueue(std::vector<Frame> frames) {
    std::size_t first = 0;
    // An empty queue is not enough: the last release may have left it and still be waiting in the
    // input. Sending now would put the new press into the same frame as that release.
    if (pending.empty() && !inFlight && !frames.empty()) {
        // Nothing running: the first frame goes out now, for the next frame.
        Send(frames[0]);
        first = 1;
    }
    for (std::size_t i = first; i < frames.size(); ++i) pending.push_back(std::move(frames[i]));
}

void UIAutomation::RunPhase(FramePhase phase) {
    // This frame's input is applied: what is queued now arrives next frame.
    if (phase != FramePhase::Input) return;
    // For a tap sent while idle, the first Input phase sends the release and the second finds the
    // queue empty, which makes IsIdle true.
    inFlight = false;
    if (pending.empty()) return;
    Send(pending.front());
    pending.pop_front();
}

// `point` is meant for use only when this returns true. A covered target is logged but still
// returns true, so the gesture goes out and lands on whatever is on top.
bool UIAutomation::Aim(World& world, std::string_view path, Vector2& point) {
    GameObject* target = UITreeDump::Find(world, path);
    if (target == nullptr || !target->ActiveInHierarchy()) {
        Log::Error("[UIAutomation] No active object at " + std::string(path));
        return false;
    }
    if (!UITreeDump::TapPoint(*target, point)) {
        Log::Error("[UIAutomation] Nothing to touch at " + std::string(path));
        return false;
    }
    // Say when something else would take the touch: a test reading the log
    // then knows why its tap did nothing.
    if (const UIRoot* root = UIRoot::Find(*target)) {
        GameObject* top = uihit::Raycast(*root, point);
        if (top != target) {
            Log::Message("[UIAutomation] " + std::string(path) + " is covered by " +
                         (top != nullptr ? top->Name() : std::string("nothing that takes touches")));
        }
    }
    return true;
}

bool UIAutomation::TapPath(World& world, std::string_view path) {
    Vector2 point;
    if (!Aim(world, path, point)) return false;
    TapAt(world, point);
    return true;
}

void UIAutomation::TapAt(World& world, Vector2 screenPoint) {
    // The outer list holds frames and the inner ones their events: one press, then one release a
    // frame later.
    world.System<UIAutomation>().Enqueue({{{Kind::Down, screenPoint}}, {{Kind::Up, screenPoint}}});
}

bool UIAutomation::DragPath(World& world, std::string_view path, Vector2 deltaPixels, int steps) {
    Vector2 point;
    if (!Aim(world, path, point)) return false;
    DragAt(world, point, deltaPixels, steps);
    return true;
}

void UIAutomation::DragAt(World& world, Vector2 screenPoint, Vector2 deltaPixels, int steps) {
    // Zero or negative steps count as one, so at least one move lies between press and release.
    if (steps < 1) steps = 1;
    std::vector<Frame> frames;
    frames.push_back({{Kind::Down, screenPoint}});
    // Each point is worked out from the start, so rounding does not add up. A drag of 100 pixels
    // in 5 steps moves to 20, 40, 60, 80 and 100, and the release repeats the last point; with the
    // press that makes 7 frames.
    for (int i = 1; i <= steps; ++i) {
        frames.push_back({{Kind::Move, screenPoint + deltaPixels * (static_cast<float>(i) / steps)}});
    }
    frames.push_back({{Kind::Up, screenPoint + deltaPixels}});
    world.System<UIAutomation>().Enqueue(std::move(frames));
}

bool UIAutomation::IsIdle(World& world) {
    const UIAutomation* automation = world.FindSystem<UIAutomation>();
    // A world without this system has nothing queued and counts as idle.
    return automation == nullptr || (automation->pending.empty() && !automation->inFlight);
}

}  // namespace qv
