#pragma once
// The game's accounts over a Database: sign-in, the profile snapshot, the reported
// balances and unlocks, and the ranking lists. Every statement is parameterised; every
// write names the account by number and secret hash in the statement itself, so a
// wrong secret changes nothing; a change of one value is one statement, so two
// concurrent syncs cannot lose each other's update.
//
// The write operations return false for a refusal (no such account, wrong secret,
// already claimed, price not covered) and change nothing then. Values are checked by
// the caller (GameApi) before they arrive here.
#include "server/ServerClock.h"
#include "server/SqlConnection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qserver {

enum class Identity { Facebook, Ios, Android, Device };
std::optional<Identity> IdentityFromPlatform(std::string_view platformName);

struct MedalState {
    std::int64_t id = 0;
    bool complete = true;
    std::int64_t slot = 0;
};

struct Account {
    std::int64_t uuid = 0;
    std::string fbID, iosID, androidID, deviceID, firstName, lastName, email, country;
    std::int64_t cash = 0, crystal = 0, bestScore = 0;
    bool isRemoveAds = false, isFullItems = false;
    std::vector<std::int64_t> ships;
    std::vector<MedalState> medals;
    std::string lastLogin;
    std::int64_t dailyBonusDate = 1;
    bool hasReward = false;
};

struct RankedPlayer {
    std::int64_t uuid = 0;
    std::string fbID, name;
    std::int64_t bestScore = 0, cash = 0, crystal = 0;
    std::vector<std::int64_t> ships;
    std::vector<MedalState> medals;
};

enum class RankBy { Score, Crystal, Cash };
enum class Currency { Crystal, Cash };

class AccountStore {
public:
    // How many players a top list holds.
    static constexpr int kTopListLength = 100;

    AccountStore(Database& db, const ServerClock& clock);

    struct SignInResult {
        std::int64_t uuid = 0;
        std::string secret;  // the new secret; the account's previous one stops working
        bool newDate = false;
    };
    // Finds the account of (identity, id) or creates it (named `name`, with the
    // starting profile), and issues a new secret.
    SignInResult SignIn(Identity identity, const std::string& id, const std::string& name);

    // The account's profile when `secret` is its secret. `markContact` records today's
    // contact; `newDate` then tells whether it was the first of the day.
    std::optional<Account> Open(std::int64_t uuid, std::string_view secret, bool markContact, bool* newDate);
    // The profile without a secret check (for the server's own tests and tools).
    std::optional<Account> Peek(std::int64_t uuid);

    bool SyncBalances(std::int64_t uuid, std::string_view secret, std::optional<std::int64_t> cash,
                      std::optional<std::int64_t> crystal);
    // The best score only ever rises; the balances are set as reported.
    bool PostScore(std::int64_t uuid, std::string_view secret, std::int64_t bestScore, std::int64_t cash,
                   std::int64_t crystal);
    bool BuyFullItem(std::int64_t uuid, std::string_view secret);
    bool ChangeMedalSlot(std::int64_t uuid, std::string_view secret, std::int64_t medalId, std::int64_t slot);
    bool RemoveMedalSlot(std::int64_t uuid, std::string_view secret, std::int64_t medalId);
    // Records an unlocked item; type 1 is a ship. Owning it already is not a refusal.
    bool BuyItem(std::int64_t uuid, std::string_view secret, std::int64_t type, std::int64_t id);
    // Takes `price` from the currency and adds the medal, once: refused when the medal is
    // already owned or the balance does not cover the price.
    bool UnlockMedal(std::int64_t uuid, std::string_view secret, std::int64_t medalId, Currency currency,
                     std::int64_t price);
    // Once a day: advances the bonus day (5 wraps to 1).
    bool ClaimDailyBonus(std::int64_t uuid, std::string_view secret);
    // Refused when another account already has `fbID`.
    bool FaceBookConnect(std::int64_t uuid, std::string_view secret, const std::string& fbID,
                         const std::string& lastName, const std::string& firstName);
    bool ChangeName(std::int64_t uuid, std::string_view secret, const std::string& lastName,
                    const std::string& firstName);

    // Best first; ties in account order.
    std::vector<RankedPlayer> Top(RankBy by, int limit = kTopListLength);
    // The accounts of these social ids, by best score, best first.
    std::vector<RankedPlayer> Friends(const std::vector<std::string>& fbIds);

    Database& Db() { return db; }

private:
    Database& db;
    const ServerClock& clock;
};

}  // namespace qserver
