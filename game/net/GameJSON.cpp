/*
 * Turns a reply's text into a JSON object and copies single members into typed fields for the
 * ReadGameJSON template. Parse reports a bad body through its return value, while the Read
 * overloads throw through Fail, and ReadGameJSON catches that and turns it into an error text.
 */
#include "game/net/GameJSON.h"

#include <limits>

#include "game/profile/ProfileJson.h"

namespace quelvar::game_json_detail {
namespace {
[[noreturn]] void Fail(std::string_view name, const char* expected) {
    throw std::runtime_error(std::string(name) + " is not " + expected);
}

template <typename Record>
void ReadRecord(const Json& value, std::string_view name, Record& out) {
    // JSON errors from the record's own from_json are rethrown with the member's name in front, so
    // the log tells which member was bad.
    try {
        from_json(value, out);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string(name) + ": " + e.what());
    }
}
}  // namespace

bool Parse(std::string_view text, Json& out, std::string& error) {
    // Without exceptions: a malformed body is an ordinary outcome here.
    out = Json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        error = "the reply is not JSON";
        return false;
    }
    if (!out.is_object()) {
        error = "the reply is not a JSON object";
        return false;
    }
    return true;
}

// The pointer refers into `object`, so it is valid only while that object lives unchanged.
const Json* Member(const Json& object, std::string_view name) {
    auto found = object.find(name);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

void Read(const Json& value, std::string_view name, int32_t& out) {
    // Unsigned values are checked before any signed conversion: 18446744073709551615 read as
    // int64_t would become -1 and pass the range check below. 2147483647 is accepted, 2147483648
    // fails.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) Fail(name, "a 32-bit integer");
        out = static_cast<int32_t>(number);
        return;
    }
    if (!value.is_number_integer()) Fail(name, "an integer");
    const auto number = value.get<int64_t>();
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
        Fail(name, "a 32-bit integer");
    }
    out = static_cast<int32_t>(number);
}

void Read(const Json& value, std::string_view name, bool& out) {
    if (!value.is_boolean()) Fail(name, "a boolean");
    out = value.get<bool>();
}

void Read(const Json& value, std::string_view name, std::string& out) {
    if (!value.is_string()) Fail(name, "a string");
    out = value.get_ref<const std::string&>();
}

void Read(const Json& value, std::string_view name, PlayerDataSave& out) {
    if (!value.is_object()) Fail(name, "an object");
    ReadRecord(value, name, out);
}

void Read(const Json& value, std::string_view name, std::vector<UserRanking>& out) {
    if (!value.is_array()) Fail(name, "an array");
    // Filled aside, so a bad item leaves `out` untouched. A null item fails too, unlike a null
    // member.
    std::vector<UserRanking> list;
    list.reserve(value.size());
    for (const Json& item : value) {
        if (!item.is_object()) Fail(name, "an array of objects");
        UserRanking ranking;
        ReadRecord(item, name, ranking);
        list.push_back(std::move(ranking));
    }
    out = std::move(list);
}

}  // namespace quelvar::game_json_detail
