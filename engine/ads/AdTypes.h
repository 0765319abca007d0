#pragma once
// What the advertising layer's objects speak: the request, sizes and
// positions, and the arguments of their events.
#include <string>

namespace qv {

// A default request: the local provider needs no targeting.
struct AdRequest {};

enum class AdSize { Banner };
enum class AdPosition { Bottom, Top };

struct AdFailedToLoadEventArgs {
    std::string Message;
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

// How the local provider answers loads, so every path of the game's ad flow
// can be run without a network service: Fill loads after loadSeconds,
// NoFill and LoadError fail after it with the message the service would give.
enum class AdFill { Fill, NoFill, LoadError };

struct AdServiceConfig {
    AdFill fill = AdFill::Fill;
    float loadSeconds = 1.0f;          // real seconds from load to loaded or failed
    float interstitialSeconds = 5.0f;  // before the close button appears
    float videoSeconds = 15.0f;        // watched to the end before the reward
};

// "fill" / "nofill" / "error"; false for anything else.
bool ParseAdFill(const std::string& text, AdFill& out);

}  // namespace qv
