/*
 * Translates free-crystal offers to names and back through one table, so both directions agree.
 * The installation offers build their store keys from these names, so renaming one would orphan
 * flags already saved under it.
 */
#include "game/profile/FreeCrysTalType.h"

#include "game/base/EnumNames.h"

namespace quelvar {
namespace {
constexpr EnumNames<FreeCrysTalType, 8> NAMES{{{
    {FreeCrysTalType::None, "None"},
    {FreeCrysTalType::LoginFacebook, "LoginFacebook"},
    {FreeCrysTalType::InviteFriend, "InviteFriend"},
    {FreeCrysTalType::ShareFacebook, "ShareFacebook"},
    {FreeCrysTalType::WatchAds, "WatchAds"},
    {FreeCrysTalType::InstallZorbitGame, "InstallZorbitGame"},
    {FreeCrysTalType::InstallHalvane, "InstallHalvane"},
    {FreeCrysTalType::InstallLumenix, "InstallLumenix"},
}}};
}  // namespace

std::string_view FreeCrysTalTypeName(FreeCrysTalType type) {
    return NAMES.NameOf(type).value_or("None");
}

std::optional<FreeCrysTalType> FreeCrysTalTypeFromName(std::string_view name) {
    // "None" yields the value None, while an unlisted name yields an empty optional.
    return NAMES.ValueOf(name);
}

}  // namespace quelvar
