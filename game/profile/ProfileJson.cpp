/*
 * Converts profile records to JSON and back by walking each type's RecordLayout field list.
 * Reading runs from ParsePlayerDataSave through from_json and ReadRoot to ReadMembers, where the
 * C++ type of a field picks its ReadValue overload; nested records lead back into ReadMembers. The
 * path text grows on the way down and ends up in the exception Fail throws. Writing runs from
 * ToJsonText through to_json to WriteMembers, and nlohmann calls to_json again for records held in
 * lists.
 */
#include "game/profile/ProfileJson.h"

#include <cstdint>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/JsonDepth.h"
#include "game/profile/ProfileLayouts.h"

namespace quelvar {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Uses the library's own exception type, so one catch of Json::exception covers these errors and
// the library's.
[[noreturn]] void Fail(const std::string& path, const char* expected) {
    throw Json::type_error::create(302, path + " is not " + expected, nullptr);
}

// The empty path stands for the root: "" and "medals" give "medals", while "medals[2]" and "slot"
// give "medals[2].slot".
std::string MemberPath(const std::string& path, const char* name) {
    return path.empty() ? std::string(name) : path + "." + name;
}

// The member's value, or none when it is missing or null.
const Json* FindMember(const Json& object, const char* name) {
    auto found = object.find(name);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

void ReadValue(const Json& value, const std::string& path, std::string& out) {
    if (!value.is_string()) Fail(path, "a string");
    out = value.get_ref<const std::string&>();
}

void ReadValue(const Json& value, const std::string& path, bool& out) {
    if (!value.is_boolean()) Fail(path, "a boolean");
    out = value.get<bool>();
}

void ReadValue(const Json& value, const std::string& path, int64_t& out) {
    // The parser stores non-negative integers as unsigned, so they are checked before the cast:
    // 9223372036854775808 is one above the int64_t maximum and would otherwise turn negative.
    if (value.is_number_unsigned()) {
        uint64_t unsignedValue = value.get<uint64_t>();
        if (unsignedValue > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            Fail(path, "a 64-bit integer");
        }
        out = static_cast<int64_t>(unsignedValue);
        return;
    }
    // A number with a fraction or exponent, even 5.0, is a float to the library and is refused
    // here.
    if (!value.is_number_integer()) Fail(path, "an integer");
    out = value.get<int64_t>();
}

void ReadValue(const Json& value, const std::string& path, int32_t& out) {
    int64_t wide = 0;
    ReadValue(value, path, wide);
    // Narrowing without this test would change the value silently; 2147483648 fits the 64-bit read
    // but fails here.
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

// Declared early because records and their members read each other: ReadValue for a record needs
// ReadMembers, whose Read calls ReadValue.
template <typename Record>
requires requires {
    RecordLayout<Record>::FIELDS;
}
void ReadMembers(const Json& json, const std::string& path, Record& record);

template <typename Record>
requires requires {
    RecordLayout<Record>::FIELDS;
}
void ReadValue(const Json& value, const std::string& path, Record& out) {
    if (!value.is_object()) Fail(path, "an object");
    // Clears old content first, so a member absent from the JSON ends up empty instead of keeping
    // its former value.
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
        // Null counts as missing for members only. As a list element it reaches ReadValue and
        // fails: ships [1, null] gives "ships[1] is not an integer".
        ReadValue(value[i], path + "[" + std::to_string(i) + "]", item);
        items.push_back(std::move(item));
    }
    out = std::move(items);
}

template <typename T>
void ReadValue(const Json& value, const std::string& path, SharedList<T>& out) {
    std::vector<T> items;
    ReadValue(value, path, items);
    // Puts a new list in place instead of refilling the old one, so other holders of the old list
    // see no change.
    out = SharedList<T>(std::move(items));
}

// Has to stay below the ReadValue overloads: for types such as std::vector<int32_t>,
// argument-dependent lookup does not search this namespace, so an overload declared later would
// not be found.
template <typename T>
void Read(const Json& object, const std::string& path, const char* name, T& out) {
    if (const Json* value = FindMember(object, name)) ReadValue(*value, MemberPath(path, name), out);
}

template <typename Record>
void ReadRoot(const Json& json, const char* what, Record& out) {
    if (!json.is_object()) Fail(what, "a JSON object");
    // Reads into a local record, so an exception halfway leaves the caller's record untouched.
    Record record{};
    ReadMembers(json, "", record);
    out = std::move(record);
}

// Every member the record's field list names; missing or null ones stay empty.
template <typename Record>
requires requires {
    RecordLayout<Record>::FIELDS;
}
void ReadMembers(const Json& json, const std::string& path, Record& record) {
    // The comma fold reads fields one by one in list order, so the first bad member in that order
    // is the one reported. data() is used as a C string, which needs names that end in a null
    // character.
    std::apply(
        [&](const auto&... fields) { (Read(json, path, fields.name.data(), record.*fields.member), ...); },
        RecordLayout<Record>::FIELDS);
}

OrderedJson WriteValue(RewardType value) {
    return static_cast<int32_t>(value);
}
template <typename T>
OrderedJson WriteValue(const SharedList<T>& list) {
    return *list;
}
// Returns a reference, so strings and vectors are not copied before the JSON assignment converts
// them.
template <typename T>
const T& WriteValue(const T& value) {
    return value;
}

// Every member of the field list, in its order.
template <typename Record>
void WriteMembers(OrderedJson& json, const Record& record) {
    // ordered_json keeps insertion order; the plain json type would sort the keys by name.
    json = OrderedJson::object();
    std::apply(
        [&](const auto&... fields) { ((json[fields.name.data()] = WriteValue(record.*fields.member)), ...); },
        RecordLayout<Record>::FIELDS);
}

// "[json.exception.type_error.302] medals is not an array" -> "medals is not an array"
std::string ReasonOf(const Json::exception& error) {
    std::string text = error.what();
    // The first "] " closes the library's prefix; an index such as "medals[2]" comes after it and
    // is kept.
    std::size_t end = text.find("] ");
    return end == std::string::npos ? text : text.substr(end + 2);
}

}  // namespace

// nlohmann finds these functions by argument-dependent lookup, so they belong in the records'
// namespace.
void to_json(OrderedJson& json, const Mission& mission) {
    WriteMembers(json, mission);
}
void to_json(OrderedJson& json, const Medal& medal) {
    WriteMembers(json, medal);
}
void to_json(OrderedJson& json, const Mail& mail) {
    WriteMembers(json, mail);
}
void to_json(OrderedJson& json, const QKReward& reward) {
    WriteMembers(json, reward);
}
void to_json(OrderedJson& json, const UserRanking& ranking) {
    WriteMembers(json, ranking);
}
void to_json(OrderedJson& json, const PlayerDataSave& save) {
    WriteMembers(json, save);
}

// Paths start at the record passed in. Records nested in a snapshot go through ReadValue instead,
// which keeps the full path.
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
    // The default error handler would throw on invalid UTF-8.
    return json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

bool ParsePlayerDataSave(std::string_view text, PlayerDataSave& out, std::string& error) {
    // Nesting is checked on the raw text, before any JSON tree is built from it.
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
