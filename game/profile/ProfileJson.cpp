#include "game/profile/ProfileJson.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/JsonDepth.h"

namespace quelvar {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

[[noreturn]] void Fail(const std::string& path, const char* expected) {
    throw Json::type_error::create(302, path + " is not " + expected, nullptr);
}

std::string MemberPath(const std::string& path, const char* name) {
    return path.empty() ? std::string(name) : path + "." + name;
}

// The member's value, or none when it is missing or null.
const Json* FindMember(const Json& object, const char* name) {
    auto found = object.find(name);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

void ReadMembers(const Json& json, const std::string& path, Mission& mission);
void ReadMembers(const Json& json, const std::string& path, Medal& medal);
void ReadMembers(const Json& json, const std::string& path, Mail& mail);
void ReadMembers(const Json& json, const std::string& path, QKReward& reward);
void ReadMembers(const Json& json, const std::string& path, UserRanking& ranking);
void ReadMembers(const Json& json, const std::string& path, PlayerDataSave& save);

void ReadValue(const Json& value, const std::string& path, std::string& out) {
    if (!value.is_string()) Fail(path, "a string");
    out = value.get_ref<const std::string&>();
}

void ReadValue(const Json& value, const std::string& path, bool& out) {
    if (!value.is_boolean()) Fail(path, "a boolean");
    out = value.get<bool>();
}

void ReadValue(const Json& value, const std::string& path, int64_t& out) {
    if (value.is_number_unsigned()) {
        uint64_t unsignedValue = value.get<uint64_t>();
        if (unsignedValue > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            Fail(path, "a 64-bit integer");
        }
        out = static_cast<int64_t>(unsignedValue);
        return;
    }
    if (!value.is_number_integer()) Fail(path, "an integer");
    out = value.get<int64_t>();
}

void ReadValue(const Json& value, const std::string& path, int32_t& out) {
    int64_t wide = 0;
    ReadValue(value, path, wide);
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
        Fail(path, "a 32-bit integer");
    }
    out = static_cast<int32_t>(wide);
}

void ReadValue(const Json& value, const std::string& path, RewardType& out) {
    int32_t number = 0;
    ReadValue(value, path, number);
    out = RewardType{number};
}

template <typename Record>
requires requires(const Json& json, const std::string& path, Record& record) {
    ReadMembers(json, path, record);
}
void ReadValue(const Json& value, const std::string& path, Record& out) {
    if (!value.is_object()) Fail(path, "an object");
    out = Record{};
    ReadMembers(value, path, out);
}

template <typename T>
void ReadValue(const Json& value, const std::string& path, std::vector<T>& out) {
    if (!value.is_array()) Fail(path, "an array");
    std::vector<T> items;
    items.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        T item{};
        ReadValue(value[i], path + "[" + std::to_string(i) + "]", item);
        items.push_back(std::move(item));
    }
    out = std::move(items);
}

template <typename T>
void ReadValue(const Json& value, const std::string& path, SharedList<T>& out) {
    std::vector<T> items;
    ReadValue(value, path, items);
    out = SharedList<T>(std::move(items));
}

template <typename T>
void Read(const Json& object, const std::string& path, const char* name, T& out) {
    if (const Json* value = FindMember(object, name)) ReadValue(*value, MemberPath(path, name), out);
}

template <typename Record>
void ReadRoot(const Json& json, const char* what, Record& out) {
    if (!json.is_object()) Fail(what, "a JSON object");
    Record record{};
    ReadMembers(json, "", record);
    out = std::move(record);
}

void ReadMembers(const Json& json, const std::string& path, Mission& mission) {
    Read(json, path, "id", mission.id);
    Read(json, path, "collected", mission.collected);
    Read(json, path, "target", mission.target);
}

void ReadMembers(const Json& json, const std::string& path, Medal& medal) {
    Read(json, path, "id", medal.id);
    Read(json, path, "missions", medal.missions);
    Read(json, path, "complete", medal.complete);
    Read(json, path, "slot", medal.slot);
}

void ReadMembers(const Json& json, const std::string& path, Mail& mail) {
    Read(json, path, "id", mail.id);
    Read(json, path, "title", mail.title);
    Read(json, path, "content", mail.content);
    Read(json, path, "fromID", mail.fromID);
}

void ReadMembers(const Json& json, const std::string& path, QKReward& reward) {
    Read(json, path, "id", reward.id);
    Read(json, path, "type", reward.type);
    Read(json, path, "number", reward.number);
    Read(json, path, "receiveTime", reward.receiveTime);
    Read(json, path, "validDate", reward.validDate);
}

void ReadMembers(const Json& json, const std::string& path, UserRanking& ranking) {
    Read(json, path, "uuid", ranking.uuid);
    Read(json, path, "fbID", ranking.fbID);
    Read(json, path, "name", ranking.name);
    Read(json, path, "bestScore", ranking.bestScore);
    Read(json, path, "cash", ranking.cash);
    Read(json, path, "crystal", ranking.crystal);
    Read(json, path, "ships", ranking.ships);
    Read(json, path, "medals", ranking.medals);
}

void ReadMembers(const Json& json, const std::string& path, PlayerDataSave& save) {
    Read(json, path, "uuid", save.uuid);
    Read(json, path, "fbID", save.fbID);
    Read(json, path, "iosID", save.iosID);
    Read(json, path, "androidID", save.androidID);
    Read(json, path, "deviceID", save.deviceID);
    Read(json, path, "firstName", save.firstName);
    Read(json, path, "lastName", save.lastName);
    Read(json, path, "email", save.email);
    Read(json, path, "country", save.country);
    Read(json, path, "cash", save.cash);
    Read(json, path, "crystal", save.crystal);
    Read(json, path, "bestScore", save.bestScore);
    Read(json, path, "fullWeaponCount", save.fullWeaponCount);
    Read(json, path, "extraPowerCount", save.extraPowerCount);
    Read(json, path, "bompCount", save.bompCount);
    Read(json, path, "shieldCount", save.shieldCount);
    Read(json, path, "convoyShipCount", save.convoyShipCount);
    Read(json, path, "extraHealthCount", save.extraHealthCount);
    Read(json, path, "skipWaveCount", save.skipWaveCount);
    Read(json, path, "extraLifeCount", save.extraLifeCount);
    Read(json, path, "protectedSatCount", save.protectedSatCount);
    Read(json, path, "isRemoveAds", save.isRemoveAds);
    Read(json, path, "isFullItems", save.isFullItems);
    Read(json, path, "ships", save.ships);
    Read(json, path, "mails", save.mails);
    Read(json, path, "rewards", save.rewards);
    Read(json, path, "medals", save.medals);
    Read(json, path, "lastLogin", save.lastLogin);
    Read(json, path, "dailyBonusDate", save.dailyBonusDate);
    Read(json, path, "hasReward", save.hasReward);
}

// "[json.exception.type_error.302] medals is not an array" -> "medals is not an array"
std::string ReasonOf(const Json::exception& error) {
    std::string text = error.what();
    std::size_t end = text.find("] ");
    return end == std::string::npos ? text : text.substr(end + 2);
}

}  // namespace

void to_json(OrderedJson& json, const Mission& mission) {
    json = OrderedJson::object();
    json["id"] = mission.id;
    json["collected"] = mission.collected;
    json["target"] = mission.target;
}

void to_json(OrderedJson& json, const Medal& medal) {
    json = OrderedJson::object();
    json["id"] = medal.id;
    json["missions"] = medal.missions;
    json["complete"] = medal.complete;
    json["slot"] = medal.slot;
}

void to_json(OrderedJson& json, const Mail& mail) {
    json = OrderedJson::object();
    json["id"] = mail.id;
    json["title"] = mail.title;
    json["content"] = mail.content;
    json["fromID"] = mail.fromID;
}

void to_json(OrderedJson& json, const QKReward& reward) {
    json = OrderedJson::object();
    json["id"] = reward.id;
    json["type"] = static_cast<int32_t>(reward.type);
    json["number"] = reward.number;
    json["receiveTime"] = reward.receiveTime;
    json["validDate"] = reward.validDate;
}

void to_json(OrderedJson& json, const UserRanking& ranking) {
    json = OrderedJson::object();
    json["uuid"] = ranking.uuid;
    json["fbID"] = ranking.fbID;
    json["name"] = ranking.name;
    json["bestScore"] = ranking.bestScore;
    json["cash"] = ranking.cash;
    json["crystal"] = ranking.crystal;
    json["ships"] = *ranking.ships;
    json["medals"] = *ranking.medals;
}

void to_json(OrderedJson& json, const PlayerDataSave& save) {
    json = OrderedJson::object();
    json["uuid"] = save.uuid;
    json["fbID"] = save.fbID;
    json["iosID"] = save.iosID;
    json["androidID"] = save.androidID;
    json["deviceID"] = save.deviceID;
    json["firstName"] = save.firstName;
    json["lastName"] = save.lastName;
    json["email"] = save.email;
    json["country"] = save.country;
    json["cash"] = save.cash;
    json["crystal"] = save.crystal;
    json["bestScore"] = save.bestScore;
    json["fullWeaponCount"] = save.fullWeaponCount;
    json["extraPowerCount"] = save.extraPowerCount;
    json["bompCount"] = save.bompCount;
    json["shieldCount"] = save.shieldCount;
    json["convoyShipCount"] = save.convoyShipCount;
    json["extraHealthCount"] = save.extraHealthCount;
    json["skipWaveCount"] = save.skipWaveCount;
    json["extraLifeCount"] = save.extraLifeCount;
    json["protectedSatCount"] = save.protectedSatCount;
    json["isRemoveAds"] = save.isRemoveAds;
    json["isFullItems"] = save.isFullItems;
    json["ships"] = save.ships;
    json["mails"] = save.mails;
    json["rewards"] = save.rewards;
    json["medals"] = save.medals;
    json["lastLogin"] = save.lastLogin;
    json["dailyBonusDate"] = save.dailyBonusDate;
    json["hasReward"] = save.hasReward;
}

void from_json(const Json& json, Mission& mission) {
    ReadRoot(json, "a mission", mission);
}
void from_json(const Json& json, Medal& medal) {
    ReadRoot(json, "a medal", medal);
}
void from_json(const Json& json, Mail& mail) {
    ReadRoot(json, "a mail", mail);
}
void from_json(const Json& json, QKReward& reward) {
    ReadRoot(json, "a reward", reward);
}
void from_json(const Json& json, UserRanking& ranking) {
    ReadRoot(json, "a ranking entry", ranking);
}
void from_json(const Json& json, PlayerDataSave& save) {
    ReadRoot(json, "the profile", save);
}

std::string ToJsonText(const PlayerDataSave& save) {
    OrderedJson json = save;
    return json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

bool ParsePlayerDataSave(std::string_view text, PlayerDataSave& out, std::string& error) {
    if (!qv::JsonDepthWithin(text)) {
        error = "nested too deeply";
        return false;
    }
    try {
        Json json = Json::parse(text.begin(), text.end());
        PlayerDataSave parsed;
        from_json(json, parsed);
        out = std::move(parsed);
        return true;
    } catch (const Json::parse_error& parseError) {
        // The library's own text quotes the input it stopped at; keep it out of logs.
        error = "not valid JSON (stops at byte " + std::to_string(parseError.byte) + ")";
    } catch (const Json::exception& readError) {
        error = ReasonOf(readError);
    }
    return false;
}

}  // namespace quelvar
