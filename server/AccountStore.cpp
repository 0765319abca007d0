/*
 * Runs the account operations as SQL against a Database. SignIn issues a fresh secret and stores
 * its hash; operations that take a secret hash it again and match it with the account number,
 * either in a single statement through WriteOne or with Owns inside a larger Write or Read. One
 * profile is read by LoadProfile, while rankings go through ReadPlayers and then AttachLists.
 * These readers take columns by position, so a SELECT list and its reader must change together.
 */
#include "server/AccountStore.h"

#include "server/Secret.h"
#include "wire/GameWire.h"

#include <nlohmann/json.hpp>

#include <map>

namespace qserver {

namespace {

using Params = std::vector<SqlValue>;

// The identity column of each platform: chosen from this table, never from input.
const char* IdentityColumn(Identity identity) {
    switch (identity) {
        case Identity::Facebook: return "fb_id";
        case Identity::Ios: return "ios_id";
        case Identity::Android: return "android_id";
        case Identity::Device: return "device_id";
    }
    return "device_id";
}

struct SignInSql {
    std::string find, upsert;
};

// The column name is spliced into the text because SQL parameters can stand only for values. ON
// CONFLICT on that column needs a unique index there. A conflict leaves last_name and bonus_day
// alone, so a returning player keeps the stored name and bonus state.
SignInSql MakeSignInSql(Identity identity) {
    std::string column = IdentityColumn(identity);
    return {"SELECT uuid, contact_day FROM accounts WHERE " + column + " = $1",
            "INSERT INTO accounts (" + column +
                ", secret_hash, last_name, contact_day, last_login, bonus_day) VALUES ($1, $2, $3, $4, $5, -1) "
                "ON CONFLICT (" + column +
                ") DO UPDATE SET secret_hash = excluded.secret_hash, contact_day = excluded.contact_day, "
                "last_login = excluded.last_login RETURNING uuid"};
}

const SignInSql& SignInStatements(Identity identity) {
    // The enum value is the array index, so this order must follow the declaration of Identity:
    // Facebook, Ios, Android, Device. The texts are built once, on first use.
    static const SignInSql statements[] = {MakeSignInSql(Identity::Facebook), MakeSignInSql(Identity::Ios),
                                           MakeSignInSql(Identity::Android), MakeSignInSql(Identity::Device)};
    return statements[static_cast<int>(identity)];
}

// An account starts with a single platform id and the other id columns null; coalesce turns those
// into empty text. LoadProfile reads these columns by number, uuid as 0 through bonus_day as 16.
constexpr const char* kProfileSql =
    "SELECT uuid, coalesce(fb_id, ''), coalesce(ios_id, ''), coalesce(android_id, ''), coalesce(device_id, ''), "
    "first_name, last_name, email, country, cash, crystal, best_score, is_remove_ads, is_full_items, last_login, "
    "daily_bonus_date, bonus_day FROM accounts WHERE uuid = $1";
constexpr const char* kShipsSql = "SELECT ship_id FROM ships WHERE uuid = $1 ORDER BY ship_id";
constexpr const char* kMedalsSql = "SELECT medal_id, complete, slot FROM medals WHERE uuid = $1 ORDER BY medal_id";
constexpr const char* kOwnsSql = "SELECT 1 FROM accounts WHERE uuid = $1 AND secret_hash = $2";

std::optional<Account> LoadProfile(SqlConnection& c, std::int64_t uuid, std::int64_t today) {
    SqlResult r = c.Exec(kProfileSql, {uuid});
    if (r.rows.empty()) return std::nullopt;
    const SqlRow& row = r.rows[0];
    Account a;
    a.uuid = row.Int(0);
    a.fbID = row.Text(1);
    a.iosID = row.Text(2);
    a.androidID = row.Text(3);
    a.deviceID = row.Text(4);
    a.firstName = row.Text(5);
    a.lastName = row.Text(6);
    a.email = row.Text(7);
    a.country = row.Text(8);
    a.cash = row.Int(9);
    a.crystal = row.Int(10);
    a.bestScore = row.Int(11);
    a.isRemoveAds = row.Int(12) != 0;
    a.isFullItems = row.Int(13) != 0;
    a.lastLogin = row.Text(14);
    a.dailyBonusDate = row.Int(15);
    // The reward is open while the last claimed day lies before today: bonus_day 99 on day 100
    // gives true, and after a claim 100 < 100 gives false.
    a.hasReward = row.Int(16) < today;
    for (const SqlRow& s : c.Exec(kShipsSql, {uuid}).rows) a.ships.push_back(s.Int(0));
    for (const SqlRow& m : c.Exec(kMedalsSql, {uuid}).rows) a.medals.push_back({m.Int(0), m.Int(1) != 0, m.Int(2)});
    return a;
}

// An empty hash is refused before the query runs. The check holds only for the connection passed
// in, so callers run it inside the same Write or Read as the work it guards.
bool Owns(SqlConnection& c, std::int64_t uuid, const std::string& hash) {
    return !hash.empty() && !c.Exec(kOwnsSql, {uuid, hash}).rows.empty();
}

std::string DisplayName(const std::string& first, const std::string& last) {
    // Sign-in stores the given name in last_name alone, so an empty first name must yield just
    // that, without a leading space.
    return first.empty() ? last : first + " " + last;
}

// Fills the ships and medals of `players` (already in rank order) from rows keyed by uuid.
void AttachLists(SqlConnection& c, std::vector<RankedPlayer>& players, const std::string& shipsSql,
                 const std::string& medalsSql, const Params& params) {
    // The map points into the vector's elements, so players must not grow or be reordered until
    // both lists are attached. Rows come back in uuid order, not rank order, which is why they are
    // matched by key. A row whose uuid is not among the players is skipped.
    std::map<std::int64_t, RankedPlayer*> byUuid;
    for (RankedPlayer& p : players) byUuid[p.uuid] = &p;
    for (const SqlRow& row : c.Exec(shipsSql, params).rows) {
        if (auto it = byUuid.find(row.Int(0)); it != byUuid.end()) it->second->ships.push_back(row.Int(1));
    }
    for (const SqlRow& row : c.Exec(medalsSql, params).rows) {
        if (auto it = byUuid.find(row.Int(0)); it != byUuid.end()) {
            it->second->medals.push_back({row.Int(1), row.Int(2) != 0, row.Int(3)});
        }
    }
}

// Expects the seven columns that the top and friends queries both select, in that order, and keeps
// the row order, which is the ranking. Ships and medals stay empty until AttachLists runs.
std::vector<RankedPlayer> ReadPlayers(const SqlResult& r) {
    std::vector<RankedPlayer> players;
    players.reserve(r.rows.size());
    for (const SqlRow& row : r.rows) {
        RankedPlayer p;
        p.uuid = row.Int(0);
        p.fbID = row.Text(1);
        p.name = DisplayName(row.Text(2), row.Text(3));
        p.bestScore = row.Int(4);
        p.cash = row.Int(5);
        p.crystal = row.Int(6);
        players.push_back(std::move(p));
    }
    return players;
}

struct TopSql {
    std::string players, ships, medals;
};

TopSql MakeTopSql(const char* orderColumn) {
    // The uuid tie-break makes the order total. Without it, players with equal values at the limit
    // could be chosen differently by the main query and by the subquery that selects whose ships
    // and medals to fetch.
    std::string order = std::string(orderColumn) + " DESC, uuid";
    std::string chosen = "SELECT uuid FROM accounts ORDER BY " + order + " LIMIT $1";
    return {"SELECT uuid, coalesce(fb_id, ''), first_name, last_name, best_score, cash, crystal FROM accounts "
            "ORDER BY " + order + " LIMIT $1",
            "SELECT uuid, ship_id FROM ships WHERE uuid IN (" + chosen + ") ORDER BY uuid, ship_id",
            "SELECT uuid, medal_id, complete, slot FROM medals WHERE uuid IN (" + chosen + ") ORDER BY uuid, medal_id"};
}

const TopSql& TopStatements(RankBy by) {
    // Indexed by RankBy, so the entries must stay in its order: Score, Crystal, Cash. The column
    // names are literals from here, which is what allows them to be spliced into the SQL.
    static const TopSql statements[] = {MakeTopSql("best_score"), MakeTopSql("crystal"), MakeTopSql("cash")};
    return statements[static_cast<int>(by)];
}

// The friends' accounts: the social ids arrive as one JSON array parameter, which
// each engine unpacks with its own JSON function.
TopSql MakeFriendsSql(std::string_view kind) {
    std::string ids = kind == "postgresql" ? "SELECT json_array_elements_text($1::json)"
                                           : "SELECT value FROM json_each($1)";
    // The ships and medals queries repeat the id filter instead of taking uuids, so all three
    // statements run with the same single parameter.
    std::string chosen = "SELECT uuid FROM accounts WHERE fb_id IN (" + ids + ")";
    return {"SELECT uuid, coalesce(fb_id, ''), first_name, last_name, best_score, cash, crystal FROM accounts "
            "WHERE fb_id IN (" + ids + ") ORDER BY best_score DESC, uuid",
            "SELECT uuid, ship_id FROM ships WHERE uuid IN (" + chosen + ") ORDER BY uuid, ship_id",
            "SELECT uuid, medal_id, complete, slot FROM medals WHERE uuid IN (" + chosen + ") ORDER BY uuid, medal_id"};
}

}  // namespace

// The match is exact, including case; an unknown name gives nullopt and leaves the refusal to the
// caller.
std::optional<Identity> IdentityFromPlatform(std::string_view name) {
    if (name == wire::platform::kFacebook) return Identity::Facebook;
    if (name == wire::platform::kIos) return Identity::Ios;
    if (name == wire::platform::kAndroid) return Identity::Android;
    if (name == wire::platform::kDevice) return Identity::Device;
    return std::nullopt;
}

AccountStore::AccountStore(Database& database, const ServerClock& serverClock) : db(database), clock(serverClock) {}

AccountStore::SignInResult AccountStore::SignIn(Identity identity, const std::string& id, const std::string& name) {
    const SignInSql& sql = SignInStatements(identity);
    SignInResult result;
    // The plain secret leaves only through the result, while the database receives its hash. A new
    // one at each sign-in replaces the stored hash, so a device still holding the earlier secret
    // is refused from then on.
    result.secret = NewSecret();
    std::string hash = HashSecret(result.secret);
    std::int64_t today = clock.Today();
    std::string now = clock.NowText();
    db.Write([&](SqlConnection& c) {
        // This lookup has to precede the upsert, which overwrites contact_day with today. With a
        // stored day of 100 and today 101, newDate is true; a second sign-in that day compares 101
        // < 101 and gets false. A new account counts as a first contact.
        SqlResult found = c.Exec(sql.find, {id});
        bool created = found.rows.empty();
        result.newDate = created || found.rows[0].Int(1) < today;
        SqlResult r = c.Exec(sql.upsert, {id, hash, name, today, now});
        // RETURNING gives the uuid for an inserted and an updated row alike, so at() throws only
        // if the statement returned nothing.
        result.uuid = r.rows.at(0).Int(0);
        if (created) {
            // The starting profile: ship 1, and medal 1 equipped in slot 1.
            c.Exec("INSERT INTO ships (uuid, ship_id) VALUES ($1, 1) ON CONFLICT DO NOTHING", {result.uuid});
            c.Exec("INSERT INTO medals (uuid, medal_id, complete, slot) VALUES ($1, 1, 1, 1) ON CONFLICT DO NOTHING",
                   {result.uuid});
        }
        return true;
    });
    return result;
}

std::optional<Account> AccountStore::Open(std::int64_t uuid, std::string_view secret, bool markContact,
                                          bool* newDate) {
    std::string hash = HashSecret(secret);
    // An empty hash means the secret cannot match an account, so the call ends without touching
    // the database. The other operations that take a secret do the same.
    if (hash.empty()) return std::nullopt;
    std::int64_t today = clock.Today();
    std::optional<Account> account;
    bool firstToday = false;
    if (markContact) {
        std::string now = clock.NowText();
        db.Write([&](SqlConnection& c) {
            if (!Owns(c, uuid, hash)) return false;
            // The day test sits in the UPDATE itself, so of two requests arriving together only
            // one changes the row and reports the first contact. Later contacts on the same day
            // affect no rows and leave last_login as it was.
            firstToday = c.Exec("UPDATE accounts SET contact_day = $3, last_login = $4 "
                                "WHERE uuid = $1 AND secret_hash = $2 AND contact_day < $3",
                                {uuid, hash, today, now})
                             .affected == 1;
            // Loaded after the update, so the returned profile carries the new last_login.
            account = LoadProfile(c, uuid, today);
            return true;
        });
    } else {
        // Without markContact nothing is written, and firstToday keeps its false whatever the
        // stored contact day is.
        db.Read([&](SqlConnection& c) {
            if (Owns(c, uuid, hash)) account = LoadProfile(c, uuid, today);
        });
    }
    if (newDate) *newDate = firstToday;
    return account;
}

// Returns nullopt for an unknown uuid. It neither records a contact nor changes the secret.
std::optional<Account> AccountStore::Peek(std::int64_t uuid) {
    std::optional<Account> account;
    db.Read([&](SqlConnection& c) { account = LoadProfile(c, uuid, clock.Today()); });
    return account;
}

namespace {
// One conditional statement: the account, its secret and the change together.
bool WriteOne(Database& db, const char* sql, const Params& params) { return db.WriteStatement(sql, params) == 1; }
}  // namespace

bool AccountStore::SyncBalances(std::int64_t uuid, std::string_view secret, std::optional<std::int64_t> cash,
                                std::optional<std::int64_t> crystal) {
    std::string hash = HashSecret(secret);
    if (hash.empty()) return false;
    // When both balances are given they go in one statement, so no reader sees one new and one
    // old. An absent balance keeps its column unchanged, and a call with neither returns false
    // without a query.
    if (cash && crystal) {
        return WriteOne(db, "UPDATE accounts SET cash = $3, crystal = $4 WHERE uuid = $1 AND secret_hash = $2",
                        {uuid, hash, *cash, *crystal});
    }
    if (cash) return WriteOne(db, "UPDATE accounts SET cash = $3 WHERE uuid = $1 AND secret_hash = $2", {uuid, hash, *cash});
    if (crystal) {
        return WriteOne(db, "UPDATE accounts SET crystal = $3 WHERE uuid = $1 AND secret_hash = $2",
                        {uuid, hash, *crystal});
    }
    return false;
}

bool AccountStore::PostScore(std::int64_t uuid, std::string_view secret, std::int64_t bestScore, std::int64_t cash,
                             std::int64_t crystal) {
    std::string hash = HashSecret(secret);
    if (hash.empty()) return false;
    // The comparison happens in the database, so a lower score arriving late cannot undo a higher
    // one: stored 900 and reported 700 keeps 900. Cash and crystal are overwritten either way.
    return WriteOne(db,
                    "UPDATE accounts SET best_score = CASE WHEN best_score < $3 THEN $3 ELSE best_score END, "
                    "cash = $4, crystal = $5 WHERE uuid = $1 AND secret_hash = $2",
                    {uuid, hash, bestScore, cash, crystal});
}

bool AccountStore::BuyFullItem(std::int64_t uuid, std::string_view secret) {
    std::string hash = HashSecret(secret);
    if (hash.empty()) return false;
    return WriteOne(db, "UPDATE accounts SET is_full_items = 1 WHERE uuid = $1 AND secret_hash = $2", {uuid, hash});
}

bool AccountStore::ChangeMedalSlot(std::int64_t uuid, std::string_view secret, std::int64_t medalId,
                                   std::int64_t slot) {
    std::string hash = HashSecret(secret);
    if (hash.empty()) return false;
    // The medals table is matched by uuid and medal, so the secret is checked through EXISTS on
    // accounts. A medal the account has no row for affects nothing and returns false, as a wrong
    // secret does.
    return WriteOne(db,
                    "UPDATE medals SET slot = $4 WHERE uuid = $1 AND medal_id = $3 "
                    "AND EXISTS (SELECT 1 FROM accounts WHERE uuid = $1 AND secret_hash = $2)",
                    {uuid, hash, medalId, slot});
}

bool AccountStore::RemoveMedalSlot(std::int64_t uuid, std::string_view secret, std::int64_t medalId) {
    // Slot 0 means not equipped, the value UnlockMedal also gives a new medal. The medal row
    // itself stays, so ownership is kept.
    return ChangeMedalSlot(uuid, secret, medalId, 0);
}

bool AccountStore::BuyItem(std::int64_t uuid, std::string_view secret, std::int64_t type, std::int64_t id) {
    std::string hash = HashSecret(secret);
    if (hash.empty()) return false;
    return db.Write([&](SqlConnection& c) {
        // Ownership is checked separately because an insert that hits an existing row affects
        // nothing, which would look the same as a wrong secret. After this check both outcomes
        // return true. No balance is changed here.
        if (!Owns(c, uuid, hash)) return false;
        if (type == wire::kItemShip) {
            c.Exec("INSERT INTO ships (uuid, ship_id) VALUES ($1, $2) ON CONFLICT DO NOTHING", {uuid, id});
        } else {
            c.Exec("INSERT INTO items (uuid, type, item_id) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
                   {uuid, type, id});
        }
        return true;
    });
}

bool AccountStore::UnlockMedal(std::int64_t uuid, std::string_view secret, std::int64_t medalId, Currency currency,
                               std::int64_t price) {
    std::string hash = HashSecret(secret);
    if (hash.empty()) return false;
    // The balance test is part of the payment, so the balance cannot go below zero through a price
    // it does not cover: 50 cash against a price of 80 matches no row, while a price of 30 leaves
    // 20.
    const char* pay = currency == Currency::Cash
                          ? "UPDATE accounts SET cash = cash - $2 WHERE uuid = $1 AND cash >= $2"
                          : "UPDATE accounts SET crystal = crystal - $2 WHERE uuid = $1 AND crystal >= $2";
    return db.Write([&](SqlConnection& c) {
        // The medal row first: a second unlock of the same medal waits here for the
        // first and then finds it, so the price is taken once.
        if (c.Exec("INSERT INTO medals (uuid, medal_id, complete, slot) "
                   "SELECT uuid, CAST($2 AS INTEGER), 1, 0 FROM accounts WHERE uuid = $1 AND secret_hash = $3 ON CONFLICT DO NOTHING",
                   {uuid, medalId, hash})
                .affected != 1) {
            return false;
        }
        // A payment that matches no row returns false after the medal was already inserted. The
        // refusal therefore relies on Write discarding the work when its function returns false.
        return c.Exec(pay, {uuid, price}).affected == 1;
    });
}

bool AccountStore::ClaimDailyBonus(std::int64_t uuid, std::string_view secret) {
    std::string hash = HashSecret(secret);
    if (hash.empty()) return false;
    // The bonus_day test allows one claim per day, since the first claim sets it to today and a
    // second matches no row. The counter moves 3 to 4 and 5 to 1; a value outside 1 to 5 is
    // treated as 1 and becomes 2.
    return WriteOne(db,
                    "UPDATE accounts SET bonus_day = $3, daily_bonus_date = CASE "
                    "WHEN daily_bonus_date < 1 OR daily_bonus_date > 5 THEN 2 "
                    "WHEN daily_bonus_date = 5 THEN 1 ELSE daily_bonus_date + 1 END "
                    "WHERE uuid = $1 AND secret_hash = $2 AND bonus_day < $3",
                    {uuid, hash, clock.Today()});
}

bool AccountStore::FaceBookConnect(std::int64_t uuid, std::string_view secret, const std::string& fbID,
                                   const std::string& lastName, const std::string& firstName) {
    std::string hash = HashSecret(secret);
    if (hash.empty() || fbID.empty()) return false;
    return db.Write([&](SqlConnection& c) {
        // The account's own row is left out, so connecting the same id again succeeds and
        // refreshes the names. Looking first turns an id held by another account into a plain
        // refusal instead of a failed update on the unique column.
        if (!c.Exec("SELECT 1 FROM accounts WHERE fb_id = $1 AND uuid <> $2", {fbID, uuid}).rows.empty()) return false;
        return c.Exec("UPDATE accounts SET fb_id = $3, last_name = $4, first_name = $5 "
                      "WHERE uuid = $1 AND secret_hash = $2",
                      {uuid, hash, fbID, lastName, firstName})
                   .affected == 1;
    });
}

bool AccountStore::ChangeName(std::int64_t uuid, std::string_view secret, const std::string& lastName,
                              const std::string& firstName) {
    std::string hash = HashSecret(secret);
    if (hash.empty()) return false;
    // Both names are replaced together, so the caller must pass the one that is not changing as
    // well. The parameters come last name first.
    return WriteOne(db, "UPDATE accounts SET last_name = $3, first_name = $4 WHERE uuid = $1 AND secret_hash = $2",
                    {uuid, hash, lastName, firstName});
}

std::vector<RankedPlayer> AccountStore::Top(RankBy by, int limit) {
    const TopSql& sql = TopStatements(by);
    std::vector<RankedPlayer> players;
    db.Read([&](SqlConnection& c) {
        // The limit is the only parameter of all three statements. Running them in one Read with
        // the same value keeps the lists matched to the players chosen.
        Params params{std::int64_t{limit}};
        players = ReadPlayers(c.Exec(sql.players, params));
        AttachLists(c, players, sql.ships, sql.medals, params);
    });
    return players;
}

std::vector<RankedPlayer> AccountStore::Friends(const std::vector<std::string>& fbIds) {
    static const TopSql sqlite = MakeFriendsSql("sqlite");
    static const TopSql postgres = MakeFriendsSql("postgresql");
    const TopSql& sql = db.Kind() == "postgresql" ? postgres : sqlite;
    std::vector<RankedPlayer> players;
    // No ids means no friends, answered without a query. Ids that belong to no account add no row,
    // and a repeated id still gives one player, because IN tests membership.
    if (fbIds.empty()) return players;
    // The whole list travels as one text parameter such as ["12","34"], so the statement stays the
    // same however many ids there are.
    Params params{nlohmann::json(fbIds).dump()};
    db.Read([&](SqlConnection& c) {
        players = ReadPlayers(c.Exec(sql.players, params));
        AttachLists(c, players, sql.ships, sql.medals, params);
    });
    return players;
}

}  // namespace qserver
