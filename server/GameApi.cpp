/*
 * Dispatches one request by comparing its path with the endpoint names in wire, and turns its form
 * into one JSON reply. Each branch of Handle reads its fields through Fields, passes the checked
 * values to the AccountStore and shapes the result with the Json helpers. A bad field throws
 * Refused, which unwinds to one catch at the end of Handle, so a branch has to read and check its
 * fields before it calls a store method that changes data. The rank index takes part only when one
 * is attached.
 */
#include "server/GameApi.h"

#include "wire/GameWire.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <limits>

namespace qserver {

namespace {

using Json = nlohmann::ordered_json;
namespace f = wire::field;
namespace r = wire::reply;

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Why a request was refused; the reply is ErrorCode 1 either way.
struct Refused {};

// The lead byte gives the sequence length n and the top bits of the code point; each continuation
// byte adds six more. For the bytes C3 A9, 0xC3 >> 5 is 6, so n is 2 and cp starts at 3, then (3
// << 6) | 0x29 gives 0xE9. An empty string is valid.
bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == 0) return false;  // PostgreSQL text cannot hold NUL, and no name needs it
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // n is 0 for a byte that cannot start a sequence, such as a stray 0x80. The length test
        // must come before the inner loop, which reads s[i + k] with no bound of its own.
        if (n == 0 || i + n > s.size()) return false;
        std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; k < n; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // An overlong form spells a small code point in too many bytes: C0 80 decodes to 0, below
        // 0x80, and is refused. ED A0 80 decodes to 0xD800, a surrogate, which UTF-8 does not
        // allow.
        bool overlong = (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

// Checked access to the fields of one form. It holds a reference, so the Form must outlive it; in
// Handle both last for the whole call.
class Fields {
public:
    explicit Fields(const Form& form) : form(form) {}

    std::string Text(std::string_view name) const {
        const std::string* v = form.Find(name);
        // A field that is present but empty passes. A caller that needs a value tests for that
        // itself, as the kCheckIdentify branch does with its id.
        if (!v || !ValidUtf8(*v)) throw Refused{};
        return *v;
    }
    // A decimal integer within [min, max]: nothing else (no spaces, no "+", no hex).
    std::int64_t Int(std::string_view name, std::int64_t min, std::int64_t max) const {
        const std::string* v = form.Find(name);
        if (!v || v->empty()) throw Refused{};
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), value);
        // from_chars stops at the first character that is not a digit, so "12a" leaves end short
        // of the field's end and is refused. "9223372036854775808" sets ec because it does not fit
        // in 64 bits, and "-1" parses but falls below a min of 0.
        if (ec != std::errc{} || end != v->data() + v->size() || value < min || value > max) throw Refused{};
        return value;
    }
    // The bounds are those of the type itself, so negative ids pass and only overflow or stray
    // characters are refused.
    std::int64_t Uuid() const {
        return Int(f::kUuid, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    }
    // Balances, scores, ids, slots and prices: non-negative and within 32 bits.
    std::int64_t Amount(std::string_view name) const { return Int(name, 0, kInt32Max); }
    // A missing secret is not refused here but passed on as an empty string; the store call that
    // receives it decides the outcome.
    std::string Secret() const {
        const std::string* v = form.Find(f::kSecret);
        return v ? *v : std::string{};
    }

private:
    const Form& form;
};

Json MedalJson(const MedalState& m) {
    return Json{{"id", m.id}, {"missions", Json::array()}, {"complete", m.complete}, {"slot", m.slot}};
}

Json MedalsJson(const std::vector<MedalState>& medals) {
    Json list = Json::array();
    for (const MedalState& m : medals) list.push_back(MedalJson(m));
    return list;
}

// ordered_json keeps keys in the order they are first assigned, so the order of these lines is the
// order of the keys in the reply.
Json ProfileJson(const Account& a) {
    Json p;
    p["uuid"] = a.uuid;
    p["fbID"] = a.fbID;
    p["iosID"] = a.iosID;
    p["androidID"] = a.androidID;
    p["deviceID"] = a.deviceID;
    p["firstName"] = a.firstName;
    p["lastName"] = a.lastName;
    p["email"] = a.email;
    p["country"] = a.country;
    p["cash"] = a.cash;
    p["crystal"] = a.crystal;
    p["bestScore"] = a.bestScore;
    // These counts are written as 0 whatever the account holds, and the mails and rewards below
    // are likewise sent as empty lists.
    for (std::string_view count : wire::profile::kItemCounts) p[std::string(count)] = 0;
    p["isRemoveAds"] = a.isRemoveAds;
    p["isFullItems"] = a.isFullItems;
    p["ships"] = a.ships;
    p["mails"] = Json::array();
    p["rewards"] = Json::array();
    p["medals"] = MedalsJson(a.medals);
    p["lastLogin"] = a.lastLogin;
    p["dailyBonusDate"] = a.dailyBonusDate;
    p["hasReward"] = a.hasReward;
    return p;
}

// Keeps the store's order, and a player's place shows only as its position in the array. With no
// players the result is [] and not null, because list starts out as an array.
Json RankingJson(const std::vector<RankedPlayer>& players) {
    Json list = Json::array();
    for (const RankedPlayer& p : players) {
        list.push_back(Json{{"uuid", p.uuid},
                            {"fbID", p.fbID},
                            {"name", p.name},
                            {"bestScore", p.bestScore},
                            {"cash", p.cash},
                            {"crystal", p.crystal},
                            {"ships", p.ships},
                            {"medals", MedalsJson(p.medals)}});
    }
    return list;
}

Json Ok() { return Json{{std::string(r::kErrorCode), wire::kErrorOk}}; }

// For store calls that answer yes or no: a false from the store becomes the same reply that a
// Refused produces.
Json Done(bool accepted) { return Json{{std::string(r::kErrorCode), accepted ? wire::kErrorOk : wire::kErrorFailed}}; }

// The social ids of a JSON array of strings ("listFriends").
std::vector<std::string> FriendIds(const std::string& text) {
    // The false turns off parse exceptions: malformed text gives a discarded value, for which
    // is_array is false, so it is refused just like valid JSON of another type.
    Json list = Json::parse(text, nullptr, false);
    if (!list.is_array()) throw Refused{};
    std::vector<std::string> ids;
    for (const Json& id : list) {
        // One element that is not a string refuses the whole list, whereas ScoreListIds skips
        // entries it cannot use. An empty array is accepted and gives no ids.
        if (!id.is_string()) throw Refused{};
        ids.push_back(id.get<std::string>());
    }
    return ids;
}

// The players of the social network's application-scores reply ("TransferAccount"):
// {"data": [{"score": ..., "user": {"id": "...", ...}}, ...]}.
std::vector<std::string> ScoreListIds(const std::string& text) {
    Json reply = Json::parse(text, nullptr, false);
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array()) throw Refused{};
    std::vector<std::string> ids;
    for (const Json& entry : reply["data"]) {
        // The contains test must come before entry["user"], because entry is const and indexing a
        // const object with a missing key is undefined in nlohmann's library.
        if (!entry.is_object() || !entry.contains("user") || !entry["user"].is_object()) continue;
        // value returns a copy, which the const reference keeps alive to the end of the loop body.
        // A missing id becomes null, which matches neither test below, so the entry adds nothing.
        // A numeric id is turned into its decimal text.
        const Json& id = entry["user"].value("id", Json());
        if (id.is_string()) ids.push_back(id.get<std::string>());
        if (id.is_number_integer()) ids.push_back(std::to_string(id.get<std::int64_t>()));
    }
    return ids;
}

}  // namespace

ApiReply GameApi::Handle(std::string_view path, const Form& form) {
    Fields in(form);
    Json out;
    // Writes the whole reply into out for the endpoints that return a profile. An empty account,
    // which is how the store says no, gives the plain failure reply. With ranking false the
    // ranking list is sent as an empty array.
    auto player = [&](const std::optional<Account>& account, const std::string& secret, bool newDate, bool ranking) {
        if (!account) {
            out = Done(false);
            return;
        }
        out = Ok();
        out[std::string(r::kPlayerData)] = ProfileJson(*account);
        out[std::string(r::kRankingData)] = ranking ? RankingJson(store.Top(RankBy::Score)) : Json::array();
        out[std::string(r::kNewDate)] = newDate;
        out[std::string(r::kSecret)] = secret;
        if (ranks) {
            // The score is reported before the rank is asked for, so the answer takes the score
            // just loaded into account. If the index has no rank for the player, the key is left
            // out of the reply.
            ranks->Report(account->uuid, account->bestScore);
            if (auto rank = ranks->RankOf(account->uuid)) out[std::string(r::kRank)] = *rank;
        }
    };
    // A RankingJSON reply: the top players by score and the given friends' list.
    auto RankingReply = [&](Json friends) {
        Json reply = Ok();
        reply[std::string(r::kRankingData)] = RankingJson(store.Top(RankBy::Score));
        reply[std::string(r::kRankingFBData)] = std::move(friends);
        reply[std::string(r::kRankingCrystalData)] = Json::array();
        reply[std::string(r::kRankingCashData)] = Json::array();
        return reply;
    };
    try {
        if (path == wire::kCheckIdentify.path) {
            std::string id = in.Text(f::kId);
            auto identity = IdentityFromPlatform(in.Text(f::kPlatform));
            std::string name = in.Text(f::kName);
            // Tested before SignIn, so the store is never asked to sign in an empty id or a
            // platform that maps to no identity.
            if (id.empty() || !identity) throw Refused{};
            AccountStore::SignInResult s = store.SignIn(*identity, id, name);
            // Opens the account with the uuid and secret SignIn has just returned; the reply hands
            // that secret to the client, which sends it back in later requests.
            player(store.Open(s.uuid, s.secret, false, nullptr), s.secret, s.newDate, true);
        } else if (path == wire::kGetDataPlayerByUUID.path) {
            bool newDate = false;
            std::int64_t uuid = in.Uuid();
            std::string secret = in.Secret();
            // Open may set newDate through the pointer, so it has to finish before player is
            // called. Were Open nested in player's argument list, newDate could be copied first,
            // as C++ leaves the order of arguments open.
            auto account = store.Open(uuid, secret, true, &newDate);
            player(account, secret, newDate, true);
        } else if (path == wire::kGetRankingFacebook.path) {
            out = RankingReply(RankingJson(store.Friends(FriendIds(in.Text(f::kListFriends)))));
        } else if (path == wire::kGetTopCrystalAndCash.path) {
            // The value is dropped: the call is here only to refuse a request whose uuid is
            // missing or malformed.
            in.Uuid();
            out = Ok();
            out[std::string(r::kRankingCrystalData)] = RankingJson(store.Top(RankBy::Crystal));
            out[std::string(r::kRankingCashData)] = RankingJson(store.Top(RankBy::Cash));
        } else if (path == wire::kGetTopCrystal.path || path == wire::kGetTopCash.path) {
            in.Uuid();
            out = Ok();
            RankBy by = path == wire::kGetTopCrystal.path ? RankBy::Crystal : RankBy::Cash;
            out[std::string(r::kRankingData)] = RankingJson(store.Top(by));
        } else if (path == wire::kFaceBookConnect.path) {
            std::int64_t uuid = in.Uuid();
            std::string fbID = in.Text(f::kFbID), last = in.Text(f::kLastName), first = in.Text(f::kFirstName);
            std::string secret = in.Secret();
            // The change is made before Open reads the account, so the profile in the reply
            // already shows it. A refused change ends here and sends no profile.
            if (!store.FaceBookConnect(uuid, secret, fbID, last, first)) throw Refused{};
            player(store.Open(uuid, secret, false, nullptr), secret, false, true);
        } else if (path == wire::kChangeName.path) {
            std::int64_t uuid = in.Uuid();
            std::string last = in.Text(f::kLastName), first = in.Text(f::kFirstName);
            std::string secret = in.Secret();
            if (!store.ChangeName(uuid, secret, last, first)) throw Refused{};
            player(store.Open(uuid, secret, false, nullptr), secret, false, true);
        } else if (path == wire::kTransferAccount.path) {
            // Uses only the ids in the data field; no uuid or secret is read for this endpoint.
            out = RankingReply(RankingJson(store.Friends(ScoreListIds(in.Text(f::kData)))));
        } else if (path == wire::kPostScore.path) {
            std::int64_t uuid = in.Uuid();
            std::int64_t best = in.Amount(f::kBestScore), cash = in.Amount(f::kCash), crystal = in.Amount(f::kCrystal);
            if (!store.PostScore(uuid, in.Secret(), best, cash, crystal)) throw Refused{};
            // Reached only once the store has accepted the score, so a refused post never gets
            // into the rank index.
            if (ranks) ranks->Report(uuid, best);
            out = RankingReply(Json::array());
        } else if (path == wire::kSynsCash.path) {
            std::int64_t uuid = in.Uuid();
            // nullopt stands for the balance this request does not carry, here the crystals; the
            // kSyncCrystal branch does the reverse.
            out = Done(store.SyncBalances(uuid, in.Secret(), in.Amount(f::kCash), std::nullopt));
        } else if (path == wire::kSyncCashAndCrystal.path) {
            std::int64_t uuid = in.Uuid();
            std::int64_t cash = in.Amount(f::kCash), crystal = in.Amount(f::kCrystal);
            out = Done(store.SyncBalances(uuid, in.Secret(), cash, crystal));
        } else if (path == wire::kSyncCrystal.path) {
            std::int64_t uuid = in.Uuid();
            out = Done(store.SyncBalances(uuid, in.Secret(), std::nullopt, in.Amount(f::kCrystal)));
        } else if (path == wire::kBuyFullItem.path) {
            out = Done(store.BuyFullItem(in.Uuid(), in.Secret()));
        } else if (path == wire::kChangeMedalSlot.path) {
            std::int64_t uuid = in.Uuid();
            std::int64_t medal = in.Amount(f::kMedalId), slot = in.Amount(f::kSlotID);
            out = Done(store.ChangeMedalSlot(uuid, in.Secret(), medal, slot));
        } else if (path == wire::kRemoveMedalSlot.path) {
            std::int64_t uuid = in.Uuid();
            out = Done(store.RemoveMedalSlot(uuid, in.Secret(), in.Amount(f::kMedalId)));
        } else if (path == wire::kBuyItem.path) {
            std::int64_t uuid = in.Uuid();
            std::int64_t type = in.Amount(f::kType), id = in.Amount(f::kId);
            out = Done(store.BuyItem(uuid, in.Secret(), type, id));
        } else if (path == wire::kUnlockMedal.path) {
            std::int64_t uuid = in.Uuid();
            std::int64_t medal = in.Amount(f::kMedalId);
            // The two currency codes serve as the lower and upper bound, which relies on
            // kPriceInCrystals not being the larger. Within them, whatever is not kPriceInCash
            // counts as crystals.
            std::int64_t type = in.Int(f::kType, wire::kPriceInCrystals, wire::kPriceInCash);
            std::int64_t price = in.Amount(f::kPrice);
            Currency currency = type == wire::kPriceInCash ? Currency::Cash : Currency::Crystal;
            out = Done(store.UnlockMedal(uuid, in.Secret(), medal, currency, price));
        } else if (path == wire::kClaimDailyBonus.path) {
            out = Done(store.ClaimDailyBonus(in.Uuid(), in.Secret()));
        } else {
            return {404, Done(false).dump(), {}};
        }
    } catch (const Refused&) {
        // A refusal is an answer of the game's own protocol, so it still goes out with HTTP status
        // 200. Assigning out anew drops whatever a branch had already put there.
        out = Done(false);
    } catch (const SqlError& e) {
        // The database's message goes into the error member for the log, while the client sees
        // only the plain failure body.
        return {500, Done(false).dump(), e.what()};
    }
    return {200, out.dump(), {}};
}

}  // namespace qserver
