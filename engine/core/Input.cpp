#include "engine/core/Input.h"

#include "engine/core/World.h"

namespace qv {

void InputState::QueueTouchDown(int fingerId, Vector2 position) {
    if (queuedCount < MAX_EVENTS) queued[queuedCount++] = {EventKind::Down, fingerId, position};
}
void InputState::QueueTouchMove(int fingerId, Vector2 position) {
    if (queuedCount < MAX_EVENTS) queued[queuedCount++] = {EventKind::Move, fingerId, position};
}
void InputState::QueueTouchUp(int fingerId, Vector2 position) {
    if (queuedCount < MAX_EVENTS) queued[queuedCount++] = {EventKind::Up, fingerId, position};
}
void InputState::QueueBackKey() {
    if (queuedCount < MAX_EVENTS) queued[queuedCount++] = {EventKind::Back, 0, {}};
}

Touch* InputState::FindTouchMutable(int fingerId) {
    for (std::size_t i = 0; i < touchCount; ++i) {
        if (touches[i].fingerId == fingerId) return &touches[i];
    }
    return nullptr;
}

const Touch* InputState::FindTouch(int fingerId) const {
    return const_cast<InputState*>(this)->FindTouchMutable(fingerId);
}

void InputState::BeginFrame() {
    // Touches that ended last frame leave; the rest hold still until moved.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < touchCount; ++i) {
        if (touches[i].phase == TouchPhase::Ended || touches[i].phase == TouchPhase::Canceled) continue;
        touches[kept] = touches[i];
        touches[kept].phase = TouchPhase::Stationary;
        touches[kept].deltaPosition = {};
        ++kept;
    }
    touchCount = kept;
    backKeyDown = false;

    // One touch has one phase a frame, so two changes of one finger within a
    // frame are spread over two frames, the later one (and what follows it)
    // waiting: a finger that lifts and presses again stays two taps, and a
    // press and release within one frame (a quick click, a touchpad tap)
    // begin in this frame and end in the next rather than the release
    // overwriting the press.
    std::size_t carried = 0;
    for (std::size_t e = 0; e < queuedCount; ++e) {
        const RawEvent& ev = queued[e];
        Touch* touch = FindTouchMutable(ev.fingerId);
        const bool waits = ev.kind != EventKind::Back && touch != nullptr &&
                           (IsCarried(ev.fingerId, carried) ||
                            (touch->phase == TouchPhase::Ended && ev.kind == EventKind::Down) ||
                            (touch->phase == TouchPhase::Began && ev.kind == EventKind::Up));
        if (waits) {
            queued[carried++] = ev;
            continue;
        }
        switch (ev.kind) {
            case EventKind::Down:
                if (touch == nullptr && touchCount < MAX_TOUCHES) {
                    touches[touchCount++] = {ev.fingerId, ev.position, {}, TouchPhase::Began};
                }
                break;
            case EventKind::Move:
                if (touch != nullptr && touch->phase != TouchPhase::Ended) {
                    touch->deltaPosition += ev.position - touch->position;
                    touch->position = ev.position;
                    if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
                }
                break;
            case EventKind::Up:
                if (touch != nullptr) {
                    touch->deltaPosition += ev.position - touch->position;
                    touch->position = ev.position;
                    touch->phase = TouchPhase::Ended;
                }
                break;
            case EventKind::Back:
                backKeyDown = true;
                break;
        }
    }
    queuedCount = carried;
}

bool InputState::IsCarried(int fingerId, std::size_t carried) const {
    for (std::size_t i = 0; i < carried; ++i) {
        if (queued[i].fingerId == fingerId && queued[i].kind != EventKind::Back) return true;
    }
    return false;
}

std::size_t Input::TouchCount() {
    World* w = World::Current();
    return w != nullptr ? w->Input().TouchCount() : 0;
}

Touch Input::GetTouch(std::size_t index) {
    World* w = World::Current();
    if (w == nullptr || index >= w->Input().TouchCount()) return {};
    return w->Input().GetTouch(index);
}

bool Input::GetBackKeyDown() {
    World* w = World::Current();
    return w != nullptr && w->Input().BackKeyDown();
}

}  // namespace qv
