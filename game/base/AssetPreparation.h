#pragma once
// What the game is still making in the background (pictures and sounds
// drawn and synthesised on worker threads while the menus run), as far as a
// battle must wait for it. The content layer fills the hooks when it
// registers its assets; unset, nothing is pending.
#include <functional>

namespace quelvar {

struct AssetPreparation {
    // Takes in whatever the workers have finished, without waiting, and
    // answers the share now in (0..1; 1 when everything is).
    static inline std::function<float()> takeInFinished;

    static float TakeInFinished() { return takeInFinished ? takeInFinished() : 1.0f; }
};

}  // namespace quelvar
