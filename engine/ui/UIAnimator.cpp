/*
 * Plays one clip per state. Enter selects a state, zeroes its time and shows its first pose;
 * Update advances the time, applies the clip and, on the step that completes it, goes on to the
 * next state through Play. States are only ever appended, so `current` stays a valid index.
 */
#include "engine/ui/UIAnimator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qv {

std::int32_t UIAnimator::StringToHash(std::string_view name) {
    // Unsigned, so the multiplication wraps at 32 bits; the final cast keeps the bits, and a hash
    // may come out negative.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

void UIAnimator::AddState(UIAnimState state) {
    states.push_back(std::move(state));
}

const UIAnimState* UIAnimator::Current() const {
    if (states.empty()) return nullptr;
    // The first state stands in before any Play, although its clip has not been applied yet.
    return &states[current >= 0 ? current : 0];
}

const std::string& UIAnimator::CurrentStateName() const {
    static const std::string none;
    const UIAnimState* s = Current();
    return s != nullptr ? s->name : none;
}

std::int32_t UIAnimator::CurrentStateHash() const {
    return StringToHash(CurrentStateName());
}

bool UIAnimator::Play(std::string_view stateName) {
    // If two states share a name, the one added first is entered.
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            Enter(static_cast<int>(i));
            return true;
        }
    }
    Log::Error("[UIAnimator] No state " + std::string(stateName) + " on " + gameObject().Name());
    return false;
}

void UIAnimator::Enter(int index) {
    current = index;
    time = 0;
    states[index].clip.Apply(transform(), 0);
}

float UIAnimator::NormalizedTime() const {
    const UIAnimState* s = Current();
    if (s == nullptr) return 0;
    const float length = s->clip.Length();
    if (length <= 0) return 1;
    const float n = time / length;
    // At 5 s a 2 s loop reads 2.5, while a clip that does not loop stops at 1.
    return s->clip.loop ? n : (n < 1 ? n : 1);
}

bool UIAnimator::IsComplete() const {
    const UIAnimState* s = Current();
    return s != nullptr && !s->clip.loop && time >= s->clip.Length();
}

void UIAnimator::Update() {
    if (current < 0 || states.empty()) return;  // the default state rests until played
    const Clock& clock = world().Time();
    const UIAnimState& state = states[current];
    const float length = state.clip.Length();
    // Read before the time advances, so `next` is entered once, on the step that crosses the end.
    const bool wasComplete = IsComplete();
    time += (useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime) * state.speed;
    float sampleAt = time;
    // Only the sampling time wraps (5 s in a 2 s loop samples at 1 s); `time` itself counts on for
    // NormalizedTime.
    if (state.clip.loop && length > 0) sampleAt = std::fmod(time, length);
    if (!state.clip.loop && sampleAt > length) sampleAt = length;
    state.clip.Apply(transform(), sampleAt);
    // Comes last because Play resets `current` and `time`. Time past the end is not carried over:
    // the next state starts at 0.
    if (!wasComplete && IsComplete() && !state.next.empty()) Play(state.next);
}

}  // namespace qv
