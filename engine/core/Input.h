#pragma once
// Touches and the device back key for the current frame. Backends (and tests)
// queue raw events; the frame's input phase turns them into this frame's state.
// A mouse is finger 0.
#include <array>
#include <cstddef>

#include "engine/core/Math.h"

namespace qv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    static constexpr std::size_t MAX_TOUCHES = 10;
    static constexpr std::size_t MAX_EVENTS = 64;

    // --- backend side ---
    void QueueTouchDown(int fingerId, Vector2 position);
    void QueueTouchMove(int fingerId, Vector2 position);
    void QueueTouchUp(int fingerId, Vector2 position);
    void QueueBackKey();
    // Applies the queued events; called by the world at the start of a frame.
    void BeginFrame();

    // --- game side ---
    std::size_t TouchCount() const { return touchCount; }
    const Touch& GetTouch(std::size_t index) const { return touches[index]; }
    const Touch* FindTouch(int fingerId) const;
    bool BackKeyDown() const { return backKeyDown; }

private:
    enum class EventKind { Down, Move, Up, Back };
    struct RawEvent {
        EventKind kind;
        int fingerId;
        Vector2 position;
    };
    Touch* FindTouchMutable(int fingerId);
    bool IsCarried(int fingerId, std::size_t carried) const;
    std::array<RawEvent, MAX_EVENTS> queued{};
    std::size_t queuedCount = 0;
    std::array<Touch, MAX_TOUCHES> touches{};
    std::size_t touchCount = 0;
    bool backKeyDown = false;
};

class Input {
public:
    static std::size_t TouchCount();
    static Touch GetTouch(std::size_t index);
    static bool GetBackKeyDown();
};

}  // namespace qv
