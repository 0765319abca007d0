#pragma once
// The JSON form of the profile snapshot and its records: the text stored under
// "PLAYER_DATA" and the game server's profile and ranking members.
//
// Writing puts the members in their fixed order, with their exact names; every
// member is always written (empty strings, empty arrays, 0, false).
//
// Reading maps members by exact name and ignores unknown ones. A member that is
// missing or null takes the empty value of its type: null carries no value, so
// nothing is lost by it. A member of the wrong JSON type, or an integer out of
// its field's range, makes the whole snapshot unreadable rather than quietly
// empty: reading a profile whose crystals came back as 0 and saving it would
// destroy the real value. The readers below throw nlohmann::json::exception
// for it (for use inside a larger record); ParsePlayerDataSave catches it.
// Error texts name members ("medals[2].slot is not an integer"), never values.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "game/profile/Mail.h"
#include "game/profile/Medal.h"
#include "game/tables/Mission.h"
#include "game/profile/PlayerDataSave.h"
#include "game/profile/QKReward.h"
#include "game/profile/UserRanking.h"

namespace quelvar {

void to_json(nlohmann::ordered_json& json, const Mission& mission);
void to_json(nlohmann::ordered_json& json, const Medal& medal);
void to_json(nlohmann::ordered_json& json, const Mail& mail);
void to_json(nlohmann::ordered_json& json, const QKReward& reward);
void to_json(nlohmann::ordered_json& json, const UserRanking& ranking);
void to_json(nlohmann::ordered_json& json, const PlayerDataSave& save);

void from_json(const nlohmann::json& json, Mission& mission);
void from_json(const nlohmann::json& json, Medal& medal);
void from_json(const nlohmann::json& json, Mail& mail);
void from_json(const nlohmann::json& json, QKReward& reward);
void from_json(const nlohmann::json& json, UserRanking& ranking);
void from_json(const nlohmann::json& json, PlayerDataSave& save);

// The compact JSON text of a snapshot (invalid UTF-8 in a text is replaced, so
// writing never fails).
std::string ToJsonText(const PlayerDataSave& save);

// Reads a snapshot from JSON text; never throws. On failure `out` is left as
// it was and `error` says why, without quoting any of the text.
bool ParsePlayerDataSave(std::string_view text, PlayerDataSave& out, std::string& error);

}  // namespace quelvar
