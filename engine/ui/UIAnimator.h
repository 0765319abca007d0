#pragma once
// A small state machine for UI objects: named states, each playing a clip.
// Play(name) enters a state and starts its clip from the beginning; a state
// whose clip does not loop completes at its end and then enters its `next`
// state, if it names one. Before anything is played the animator is in its
// default state (the first one added) at time 0. States are known by their
// short-name hash, StringToHash (32-bit FNV-1a of the name's bytes), so
// callers can compare against a stored number. Runs on unscaled time unless
// told otherwise, so menus animate while the game is paused.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIAnimationClip.h"

namespace qv {

struct UIAnimState {
    std::string name;
    UIAnimClip clip;
    float speed = 1;
    std::string next;  // entered when the clip completes; "" stays
};

class UIAnimator : public Component {
public:
    bool useUnscaledTime = true;

    static std::int32_t StringToHash(std::string_view name);

    void AddState(UIAnimState state);
    // False (and an error in the log) for an unknown state.
    bool Play(std::string_view stateName);

    const std::string& CurrentStateName() const;
    std::int32_t CurrentStateHash() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    // Time in the state / its clip's length (looping clips count on past 1).
    float NormalizedTime() const;
    // The current state's clip has played to its end (never for loops).
    bool IsComplete() const;

    void Update() override;

private:
    const UIAnimState* Current() const;
    void Enter(int index);

    std::vector<UIAnimState> states;
    int current = -1;  // -1: the default state, not entered yet
    float time = 0;
};

}  // namespace qv
