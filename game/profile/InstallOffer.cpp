/*
 * Ties each promoted package to its offer and derives the offer's two store keys from the type's
 * name, as in "InstallHalvane" and "CheckInstallHalvane".
 */
#include "game/profile/InstallOffer.h"

#include "game/base/GameConfig.h"

namespace quelvar {

std::string InstallOffer::PaidKey() const {
    return std::string(FreeCrysTalTypeName(type));
}

std::string InstallOffer::CheckKey() const {
    return "Check" + PaidKey();
}

const std::array<InstallOffer, 3>& InstallOffers() {
    // Built once and kept until the program ends, so pointers from FindInstallOffer stay valid.
    static const std::array<InstallOffer, 3> offers = {{
        {FreeCrysTalType::InstallHalvane, &GameConfig::HALVANE_PACKAGE_NAME},
        {FreeCrysTalType::InstallLumenix, &GameConfig::LUMENIX_PACKAGE_NAME},
        {FreeCrysTalType::InstallZorbitGame, &GameConfig::ZORBIT_GAME_PACKAGE_NAME},
    }};
    return offers;
}

const InstallOffer* FindInstallOffer(const std::string& packageName) {
    // Keeps an empty package setting from matching an empty name.
    if (packageName.empty()) return nullptr;
    for (const InstallOffer& offer : InstallOffers()) {
        if (offer.packageName() == packageName) return &offer;
    }
    return nullptr;
}

}  // namespace quelvar
