#pragma once
// The game server's reply records. Every reply body is one JSON object; its
// members map to fields by exact name (each record's field list below), a
// missing or null member leaves its field at the default, unknown members
// are ignored. A member of the wrong JSON type, or an integer out of its
// field's range, makes the reply unreadable rather than quietly 0: a profile
// adopted with its crystals silently zeroed would destroy the real balance.
// `ErrorCode` is the envelope: a reply without it is not one of ours.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/base/RecordLayout.h"
#include "game/profile/PlayerDataSave.h"
#include "game/profile/UserRanking.h"
#include "wire/GameWire.h"

namespace quelvar {

struct BaseJSON {
    int32_t ErrorCode = 0;
};

struct PlayerJson : BaseJSON {
    PlayerDataSave playerData;
    std::vector<UserRanking> rankingData;
    bool newDate = false;
    // The account's write secret, issued at sign-in (not part of the profile).
    std::string secret;
};

struct RankingJSON : BaseJSON {
    std::vector<UserRanking> rankingData;
    std::vector<UserRanking> rankingFBData;
    std::vector<UserRanking> rankingCrystalData;
    std::vector<UserRanking> rankingCashData;
};

struct TopUserJSON : BaseJSON {
    std::vector<UserRanking> rankingData;
};

struct TopCrystalAndCashJSON : BaseJSON {
    std::vector<UserRanking> rankingCrystalData;
    std::vector<UserRanking> rankingCashData;
};

template <>
struct RecordLayout<BaseJSON> {
    static constexpr auto FIELDS = std::make_tuple(RecordField<BaseJSON, int32_t>{"ErrorCode", &BaseJSON::ErrorCode});
};

template <>
struct RecordLayout<PlayerJson> {
    using R = PlayerJson;
    static constexpr auto FIELDS = std::make_tuple(RecordField<R, int32_t>{"ErrorCode", &R::ErrorCode},
                                                   RecordField<R, PlayerDataSave>{"playerData", &R::playerData},
                                                   RecordField<R, std::vector<UserRanking>>{"rankingData", &R::rankingData},
                                                   RecordField<R, bool>{"newDate", &R::newDate},
                                                   RecordField<R, std::string>{wire::reply::kSecret, &R::secret});
};

template <>
struct RecordLayout<RankingJSON> {
    using R = RankingJSON;
    using List = std::vector<UserRanking>;
    static constexpr auto FIELDS = std::make_tuple(RecordField<R, int32_t>{"ErrorCode", &R::ErrorCode},
                                                   RecordField<R, List>{"rankingData", &R::rankingData},
                                                   RecordField<R, List>{"rankingFBData", &R::rankingFBData},
                                                   RecordField<R, List>{"rankingCrystalData", &R::rankingCrystalData},
                                                   RecordField<R, List>{"rankingCashData", &R::rankingCashData});
};

template <>
struct RecordLayout<TopUserJSON> {
    using R = TopUserJSON;
    static constexpr auto FIELDS = std::make_tuple(RecordField<R, int32_t>{"ErrorCode", &R::ErrorCode},
                                                   RecordField<R, std::vector<UserRanking>>{"rankingData", &R::rankingData});
};

template <>
struct RecordLayout<TopCrystalAndCashJSON> {
    using R = TopCrystalAndCashJSON;
    using List = std::vector<UserRanking>;
    static constexpr auto FIELDS = std::make_tuple(RecordField<R, int32_t>{"ErrorCode", &R::ErrorCode},
                                                   RecordField<R, List>{"rankingCrystalData", &R::rankingCrystalData},
                                                   RecordField<R, List>{"rankingCashData", &R::rankingCashData});
};

namespace game_json_detail {
using Json = nlohmann::json;
// The member's value, or null when it is missing or null.
const Json* Member(const Json& object, std::string_view name);
// Each throws std::runtime_error naming the member when the value has the wrong type.
void Read(const Json& value, std::string_view name, int32_t& out);
void Read(const Json& value, std::string_view name, bool& out);
void Read(const Json& value, std::string_view name, std::string& out);
void Read(const Json& value, std::string_view name, PlayerDataSave& out);
void Read(const Json& value, std::string_view name, std::vector<UserRanking>& out);
// The parsed body: false (and why) when it is not a JSON object.
bool Parse(std::string_view text, Json& out, std::string& error);
}  // namespace game_json_detail

// Reads a reply record from its body text; never throws. On failure `out` is
// left as it was and `error` says why, naming members but quoting no values.
template <typename T>
bool ReadGameJSON(std::string_view text, T& out, std::string& error) {
    namespace d = game_json_detail;
    d::Json root;
    if (!d::Parse(text, root, error)) return false;
    T record{};
    try {
        if (d::Member(root, "ErrorCode") == nullptr) throw std::runtime_error("the reply has no ErrorCode");
        auto readOne = [&](const auto& field) {
            if (const d::Json* value = d::Member(root, field.name)) d::Read(*value, field.name, record.*(field.member));
        };
        std::apply([&](const auto&... field) { (readOne(field), ...); }, RecordLayout<T>::FIELDS);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    out = std::move(record);
    return true;
}

}  // namespace quelvar
