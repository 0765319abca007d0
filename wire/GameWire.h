#pragma once
// The wire contract between the game (game/net) and its server (server/): endpoint
// paths, form fields in the order they go on the wire, reply member names and the
// envelope's error codes. Both sides include this header and nothing else of each
// other, so a name spelled here is spelled the same on both ends.
//
//   const wire::Endpoint& e = wire::kPostScore;
//   for (std::string_view field : e.Fields()) { ... }   // uuid, bestScore, cash, crystal
//   if (e.needsSecret) { ... append wire::field::kSecret after the fields ... }
//
// The account secret: the account number is the only name of an account on the
// wire, so knowing a number would be enough to write that account. Sign-in
// ("CheckIdentify") therefore answers with a random per-account secret in the
// reply member reply::kSecret; the client keeps it in its encrypted store (never in
// the profile snapshot) and sends it back as the extra form field field::kSecret,
// after the endpoint's own fields, on every endpoint marked needsSecret. The server
// refuses such a call (ErrorCode 1, nothing changed) when the secret is missing or
// wrong. Every sign-in issues a fresh secret and the previous one stops working.
// PlayerJson replies to calls that carried the right secret carry it again.
// "GetDataPlayerByUUID" needs the secret too: the profile it returns holds the
// account's sign-in identities, which would otherwise hand out a fresh secret.
// The ranking reads need none.
//
// Standard library only: this header sits below both game/ and server/.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace wire {

// The reply envelope's `ErrorCode`.
inline constexpr int kErrorOk = 0;      // the server accepted the call
inline constexpr int kErrorFailed = 1;  // the server refused the call (bad input, wrong secret, ...)

// Form field names (request parameters).
namespace field {
inline constexpr std::string_view kUuid = "uuid";
inline constexpr std::string_view kId = "id";
inline constexpr std::string_view kPlatform = "platform";
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kListFriends = "listFriends";
inline constexpr std::string_view kFbID = "fbID";
inline constexpr std::string_view kLastName = "lastName";
inline constexpr std::string_view kFirstName = "firstName";
inline constexpr std::string_view kData = "data";
inline constexpr std::string_view kBestScore = "bestScore";
inline constexpr std::string_view kCash = "cash";
inline constexpr std::string_view kCrystal = "crystal";
inline constexpr std::string_view kMedalId = "medalId";
inline constexpr std::string_view kSlotID = "slotID";
inline constexpr std::string_view kType = "type";
inline constexpr std::string_view kPrice = "price";
// Extra field after an endpoint's own fields: the account secret.
inline constexpr std::string_view kSecret = "secret";
}  // namespace field

// Values of the `platform` field: the member names of `Platform`.
namespace platform {
inline constexpr std::string_view kFacebook = "FACEBOOK";
inline constexpr std::string_view kIos = "IOS";
inline constexpr std::string_view kAndroid = "ANDROID";
inline constexpr std::string_view kDevice = "DEVICE";
inline constexpr std::array<std::string_view, 4> kAll{kFacebook, kIos, kAndroid, kDevice};
}  // namespace platform

// Reply member names.
namespace reply {
inline constexpr std::string_view kErrorCode = "ErrorCode";
inline constexpr std::string_view kPlayerData = "playerData";
inline constexpr std::string_view kRankingData = "rankingData";
inline constexpr std::string_view kNewDate = "newDate";
inline constexpr std::string_view kRankingFBData = "rankingFBData";
inline constexpr std::string_view kRankingCrystalData = "rankingCrystalData";
inline constexpr std::string_view kRankingCashData = "rankingCashData";
// Extra PlayerJson members (clients that do not know them ignore them):
inline constexpr std::string_view kSecret = "secret";  // the account secret, see above
inline constexpr std::string_view kRank = "rank";      // 1-based place of the player by best score
}  // namespace reply

// Members of the profile snapshot (`PlayerDataSave`), in the order they are written.
namespace profile {
inline constexpr std::array<std::string_view, 30> kMembers{"uuid",
                                                           "fbID",
                                                           "iosID",
                                                           "androidID",
                                                           "deviceID",
                                                           "firstName",
                                                           "lastName",
                                                           "email",
                                                           "country",
                                                           "cash",
                                                           "crystal",
                                                           "bestScore",
                                                           "fullWeaponCount",
                                                           "extraPowerCount",
                                                           "bompCount",
                                                           "shieldCount",
                                                           "convoyShipCount",
                                                           "extraHealthCount",
                                                           "skipWaveCount",
                                                           "extraLifeCount",
                                                           "protectedSatCount",
                                                           "isRemoveAds",
                                                           "isFullItems",
                                                           "ships",
                                                           "mails",
                                                           "rewards",
                                                           "medals",
                                                           "lastLogin",
                                                           "dailyBonusDate",
                                                           "hasReward"};
// The nine support-item counts: always written as 0.
inline constexpr std::array<std::string_view, 9> kItemCounts{
    "fullWeaponCount",  "extraPowerCount", "bompCount",      "shieldCount",      "convoyShipCount",
    "extraHealthCount", "skipWaveCount",   "extraLifeCount", "protectedSatCount"};
inline constexpr std::array<std::string_view, 4> kMedalMembers{"id", "missions", "complete", "slot"};
inline constexpr std::array<std::string_view, 3> kMissionMembers{"id", "collected", "target"};
inline constexpr std::array<std::string_view, 4> kMailMembers{"id", "title", "content", "fromID"};
inline constexpr std::array<std::string_view, 5> kRewardMembers{"id", "type", "number", "receiveTime",
                                                                "validDate"};
}  // namespace profile

// Members of one `UserRanking`, in order.
inline constexpr std::array<std::string_view, 8> kUserRankingMembers{"uuid", "fbID",    "name",  "bestScore",
                                                                     "cash", "crystal", "ships", "medals"};

// Which reply record an endpoint answers with.
enum class ReplyKind { Base, Player, Ranking, TopUser, TopCrystalAndCash };

struct Endpoint {
    std::string_view path;                   // appended to the base URL as it is
    std::array<std::string_view, 4> fields;  // form fields, in wire order
    std::size_t fieldCount;
    ReplyKind reply;
    bool needsSecret;  // send field::kSecret after the fields; refused without it

    constexpr std::span<const std::string_view> Fields() const { return {fields.data(), fieldCount}; }
};

inline constexpr Endpoint kCheckIdentify{
    "CheckIdentify", {field::kId, field::kPlatform, field::kName}, 3, ReplyKind::Player, false};
inline constexpr Endpoint kGetDataPlayerByUUID{
    "GetDataPlayerByUUID", {field::kUuid}, 1, ReplyKind::Player, true};
inline constexpr Endpoint kGetRankingFacebook{
    "GetRankingFacebook", {field::kListFriends}, 1, ReplyKind::Ranking, false};
inline constexpr Endpoint kGetTopCrystalAndCash{
    "GetTopCrystalAndCash", {field::kUuid}, 1, ReplyKind::TopCrystalAndCash, false};
inline constexpr Endpoint kGetTopCrystal{"GetTopCrystal", {field::kUuid}, 1, ReplyKind::TopUser, false};
inline constexpr Endpoint kGetTopCash{"GetTopCash", {field::kUuid}, 1, ReplyKind::TopUser, false};
inline constexpr Endpoint kFaceBookConnect{"FaceBookConnect",
                                           {field::kUuid, field::kFbID, field::kLastName, field::kFirstName},
                                           4,
                                           ReplyKind::Player,
                                           true};
inline constexpr Endpoint kChangeName{
    "ChangeName", {field::kUuid, field::kLastName, field::kFirstName}, 3, ReplyKind::Player, true};
inline constexpr Endpoint kTransferAccount{"TransferAccount", {field::kData}, 1, ReplyKind::Ranking, false};
inline constexpr Endpoint kPostScore{"PostScore",
                                     {field::kUuid, field::kBestScore, field::kCash, field::kCrystal},
                                     4,
                                     ReplyKind::Ranking,
                                     true};
inline constexpr Endpoint kSynsCash{"SynsCash", {field::kUuid, field::kCash}, 2, ReplyKind::Base, true};
inline constexpr Endpoint kSyncCashAndCrystal{
    "SyncCashAndCrystal", {field::kUuid, field::kCash, field::kCrystal}, 3, ReplyKind::Base, true};
inline constexpr Endpoint kBuyFullItem{"BuyFullItem", {field::kUuid}, 1, ReplyKind::Base, true};
inline constexpr Endpoint kSyncCrystal{
    "SyncCrystal", {field::kUuid, field::kCrystal}, 2, ReplyKind::Base, true};
inline constexpr Endpoint kChangeMedalSlot{
    "ChangeMedalSlot", {field::kUuid, field::kMedalId, field::kSlotID}, 3, ReplyKind::Base, true};
inline constexpr Endpoint kRemoveMedalSlot{
    "RemoveMedalSlot", {field::kUuid, field::kMedalId}, 2, ReplyKind::Base, true};
inline constexpr Endpoint kBuyItem{
    "BuyItem", {field::kUuid, field::kType, field::kId}, 3, ReplyKind::Base, true};
inline constexpr Endpoint kUnlockMedal{
    "UnlockMedal", {field::kUuid, field::kMedalId, field::kType, field::kPrice}, 4, ReplyKind::Base, true};
inline constexpr Endpoint kClaimDailyBonus{"ClaimDailyBonus", {field::kUuid}, 1, ReplyKind::Base, true};

inline constexpr std::array<const Endpoint*, 19> kEndpoints{
    &kCheckIdentify,   &kGetDataPlayerByUUID, &kGetRankingFacebook, &kGetTopCrystalAndCash,
    &kGetTopCrystal,   &kGetTopCash,          &kFaceBookConnect,    &kChangeName,
    &kTransferAccount, &kPostScore,           &kSynsCash,           &kSyncCashAndCrystal,
    &kBuyFullItem,     &kSyncCrystal,         &kChangeMedalSlot,    &kRemoveMedalSlot,
    &kBuyItem,         &kUnlockMedal,         &kClaimDailyBonus};

// `UnlockMedal`'s `type`: which currency pays the price.
inline constexpr int kPriceInCrystals = 0;
inline constexpr int kPriceInCash = 1;
// `BuyItem`'s `type` for a ship (its `id` is the ship id).
inline constexpr int kItemShip = 1;

// The default address of a local server: the deployed server listens on this port at the root path.
inline constexpr int kDefaultPort = 9002;

}  // namespace wire
