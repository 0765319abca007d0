#include "game/profile/FreeCrysTalType.h"

#include <array>
#include <utility>

namespace quelvar {
namespace {
constexpr std::array<std::pair<FreeCrysTalType, std::string_view>, 8> NAMES = {{
    {FreeCrysTalType::None, "None"},
    {FreeCrysTalType::LoginFacebook, "LoginFacebook"},
    {FreeCrysTalType::InviteFriend, "InviteFriend"},
    {FreeCrysTalType::ShareFacebook, "ShareFacebook"},
    {FreeCrysTalType::WatchAds, "WatchAds"},
    {FreeCrysTalType::InstallZorbitGame, "InstallZorbitGame"},
    {FreeCrysTalType::InstallHalvane, "InstallHalvane"},
    {FreeCrysTalType::InstallLumenix, "InstallLumenix"},
}};
}  // namespace

std::string_view FreeCrysTalTypeName(FreeCrysTalType type) {
    for (const auto& [value, name] : NAMES) {
        if (value == type) return name;
    }
    return "None";
}

std::optional<FreeCrysTalType> FreeCrysTalTypeFromName(std::string_view name) {
    for (const auto& [value, text] : NAMES) {
        if (text == name) return value;
    }
    return std::nullopt;
}

}  // namespace quelvar
