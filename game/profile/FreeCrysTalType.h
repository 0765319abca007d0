#pragma once
// The shop's free-crystal offers. The data manager pays the three
// installation offers, and their names are preference keys, so the
// enumeration lives here, below the shop.
#include <cstdint>
#include <optional>
#include <string_view>

namespace quelvar {

enum class FreeCrysTalType : int32_t {
    None = -1,
    LoginFacebook = 1,
    InviteFriend = 2,
    ShareFacebook = 3,
    WatchAds = 4,
    InstallZorbitGame = 5,
    InstallHalvane = 6,
    InstallLumenix = 7,
};

// "InstallHalvane" for InstallHalvane; "None" for None and unknown values.
std::string_view FreeCrysTalTypeName(FreeCrysTalType type);
// The value named exactly so, or none.
std::optional<FreeCrysTalType> FreeCrysTalTypeFromName(std::string_view name);

}  // namespace quelvar
