#pragma once
// The shop's three offers that pay crystals for installing a promoted game.
// Each keeps two flags in the encrypted store: "Check" + its name while an
// installation is awaited, and its name alone once the reward is paid.
#include <array>
#include <string>

#include "game/profile/FreeCrysTalType.h"

namespace quelvar {

struct InstallOffer {
    static constexpr int REWARD_CRYSTALS = 400;

    FreeCrysTalType type;
    const std::string& (*packageName)();  // a setting, read when asked

    std::string PaidKey() const;
    std::string CheckKey() const;
};

// In the order pending offers are settled at start-up: Halvane, Lumenix, Zorbit.
const std::array<InstallOffer, 3>& InstallOffers();
// The offer that promotes this package, or none.
const InstallOffer* FindInstallOffer(const std::string& packageName);

}  // namespace quelvar
