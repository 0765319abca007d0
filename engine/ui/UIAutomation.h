#pragma once
// Scripted touches for the automation interface and tests. Each call queues
// a gesture through the world's input: a tap presses in the next frame and
// releases in the frame after; a drag presses, moves in equal steps over
// `steps` frames and releases in the frame after the last move. Gestures
// queued while one runs follow it in order. They use finger 0, the finger
// that drags. Paths are those of UITreeDump.
#include <deque>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace qv {

class UIAutomation final : public FrameSystem {
public:
    static constexpr int FINGER = 0;
    static constexpr int DEFAULT_DRAG_STEPS = 5;

    explicit UIAutomation(World& world);
    void RunPhase(FramePhase phase) override;

    // False (and an error in the log) when the path names no active object.
    static bool TapPath(World& world, std::string_view path);
    static void TapAt(World& world, Vector2 screenPoint);
    static bool DragPath(World& world, std::string_view path, Vector2 deltaPixels,
                         int steps = DEFAULT_DRAG_STEPS);
    static void DragAt(World& world, Vector2 screenPoint, Vector2 deltaPixels,
                       int steps = DEFAULT_DRAG_STEPS);
    // Every queued touch has reached the frame's input (a tap is idle again
    // after the frame of its release).
    static bool IsIdle(World& world);

private:
    enum class Kind { Down, Move, Up };
    struct Event {
        Kind kind;
        Vector2 position;
    };
    using Frame = std::vector<Event>;

    static bool Aim(World& world, std::string_view path, Vector2& point);
    void Enqueue(std::vector<Frame> frames);
    void Send(const Frame& frame);

    World& world;
    std::deque<Frame> pending;  // one entry per frame still to come
    bool inFlight = false;      // sent, not yet applied by a frame's input
};

}  // namespace qv
