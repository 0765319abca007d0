/*
 * Compile-time tables that tie each JSON name to a pointer to a record member. ProfileJson expands
 * a table with std::apply, so a single entry serves both reading and writing, and the entry's type
 * decides which conversion runs. Adding an entry is enough to store a new member; texts written
 * earlier lack it and read as its empty value. Renaming a key is different: the old key is then
 * ignored as unknown, and the value silently reads as empty.
 */
#pragma once
// The stored and wire field lists of the profile's records: each names its
// JSON members once, in the order they are written (which stored files and
// the server rely on, so it is fixed). ProfileJson reads and writes through
// these lists; the server-reply records of game/net list theirs the same way.
#include <string>
#include <tuple>
#include <vector>

#include "game/base/RecordLayout.h"
#include "game/profile/Mail.h"
#include "game/profile/Medal.h"
#include "game/profile/PlayerDataSave.h"
#include "game/profile/QKReward.h"
#include "game/profile/UserRanking.h"
#include "game/tables/Mission.h"

namespace quelvar {

// A mission with id 3, collected 5 and target 10 is written as {"id":3,"collected":5,"target":10}.
template <>
struct RecordLayout<Mission> {
    using R = Mission;
    static constexpr auto FIELDS = std::make_tuple(RecordField<R, int32_t>{"id", &R::id},
                                                   RecordField<R, int32_t>{"collected", &R::collected},
                                                   RecordField<R, int32_t>{"target", &R::target});
};

// The missions are nested records, read and written through the Mission list above. A bad value
// inside one is reported with both indexes, as in "medals[0].missions[1].target is not an
// integer".
template <>
struct RecordLayout<Medal> {
    using R = Medal;
    static constexpr auto FIELDS = std::make_tuple(
        RecordField<R, int32_t>{"id", &R::id}, RecordField<R, std::vector<Mission>>{"missions", &R::missions},
        RecordField<R, bool>{"complete", &R::complete}, RecordField<R, int32_t>{"slot", &R::slot});
};

template <>
struct RecordLayout<Mail> {
    using R = Mail;
    // fromID is 64 bits wide while id is 32: 3000000000 is accepted as a fromID, but as an id it
    // makes the read fail.
    static constexpr auto FIELDS = std::make_tuple(
        RecordField<R, int32_t>{"id", &R::id}, RecordField<R, std::string>{"title", &R::title},
        RecordField<R, std::string>{"content", &R::content}, RecordField<R, int64_t>{"fromID", &R::fromID});
};

template <>
struct RecordLayout<QKReward> {
    using R = QKReward;
    // type travels as a bare number, so RewardType{2} is written as 2. Any 32-bit number reads
    // back, since the enum has no enumerators to check against.
    static constexpr auto FIELDS =
        std::make_tuple(RecordField<R, int32_t>{"id", &R::id}, RecordField<R, RewardType>{"type", &R::type},
                        RecordField<R, int32_t>{"number", &R::number},
                        RecordField<R, std::string>{"receiveTime", &R::receiveTime},
                        RecordField<R, int32_t>{"validDate", &R::validDate});
};

template <>
struct RecordLayout<UserRanking> {
    using R = UserRanking;
    // Here bestScore comes before cash and crystal, while PlayerDataSave puts it after them, so
    // the two lists cannot share a common part without changing the written order. The ships and
    // medals read from JSON are new lists, shared with no profile.
    static constexpr auto FIELDS = std::make_tuple(
        RecordField<R, int64_t>{"uuid", &R::uuid}, RecordField<R, std::string>{"fbID", &R::fbID},
        RecordField<R, std::string>{"name", &R::name}, RecordField<R, int32_t>{"bestScore", &R::bestScore},
        RecordField<R, int32_t>{"cash", &R::cash}, RecordField<R, int32_t>{"crystal", &R::crystal},
        RecordField<R, SharedList<int32_t>>{"ships", &R::ships},
        RecordField<R, SharedList<Medal>>{"medals", &R::medals});
};

// Unlike in UserRanking, ships and medals are plain vectors here, so a snapshot owns its lists and
// later changes to the profile's shared ones do not reach it.
template <>
struct RecordLayout<PlayerDataSave> {
    using R = PlayerDataSave;
    using Text = std::string;
    // Key spellings are part of the stored format, "bompCount" included: under a corrected key,
    // existing texts would read as 0 for that counter.
    static constexpr auto FIELDS = std::make_tuple(
        RecordField<R, int64_t>{"uuid", &R::uuid}, RecordField<R, Text>{"fbID", &R::fbID},
        RecordField<R, Text>{"iosID", &R::iosID}, RecordField<R, Text>{"androidID", &R::androidID},
        RecordField<R, Text>{"deviceID", &R::deviceID}, RecordField<R, Text>{"firstName", &R::firstName},
        RecordField<R, Text>{"lastName", &R::lastName}, RecordField<R, Text>{"email", &R::email},
        RecordField<R, Text>{"country", &R::country}, RecordField<R, int32_t>{"cash", &R::cash},
        RecordField<R, int32_t>{"crystal", &R::crystal}, RecordField<R, int32_t>{"bestScore", &R::bestScore},
        RecordField<R, int32_t>{"fullWeaponCount", &R::fullWeaponCount},
        RecordField<R, int32_t>{"extraPowerCount", &R::extraPowerCount},
        RecordField<R, int32_t>{"bompCount", &R::bompCount},
        RecordField<R, int32_t>{"shieldCount", &R::shieldCount},
        RecordField<R, int32_t>{"convoyShipCount", &R::convoyShipCount},
        RecordField<R, int32_t>{"extraHealthCount", &R::extraHealthCount},
        RecordField<R, int32_t>{"skipWaveCount", &R::skipWaveCount},
        RecordField<R, int32_t>{"extraLifeCount", &R::extraLifeCount},
        RecordField<R, int32_t>{"protectedSatCount", &R::protectedSatCount},
        RecordField<R, bool>{"isRemoveAds", &R::isRemoveAds},
        RecordField<R, bool>{"isFullItems", &R::isFullItems},
        RecordField<R, std::vector<int32_t>>{"ships", &R::ships},
        RecordField<R, std::vector<Mail>>{"mails", &R::mails},
        RecordField<R, std::vector<QKReward>>{"rewards", &R::rewards},
        RecordField<R, std::vector<Medal>>{"medals", &R::medals},
        RecordField<R, Text>{"lastLogin", &R::lastLogin},
        RecordField<R, int32_t>{"dailyBonusDate", &R::dailyBonusDate},
        RecordField<R, bool>{"hasReward", &R::hasReward});
};

}  // namespace quelvar
