/*
 * Keeps a score map and an ordered tree in step under one shared mutex: the map gives an account's
 * score, from which its tree key is rebuilt to find its place. A refresh reads the database
 * without the lock, swaps the result in and replays the reports that arrived meanwhile.
 */
#include "server/RankIndex.h"

#include "server/SqlConnection.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <mutex>

namespace qserver {

namespace {
// Ordered best first: a higher score sorts earlier, ties by account number.
using Key = std::pair<std::int64_t, std::int64_t>;  // (-bestScore, uuid)
using OrderTree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                   __gnu_pbds::tree_order_statistics_node_update>;
}  // namespace

struct RankIndex::Tree {
    OrderTree tree;
};

RankIndex::RankIndex() : tree(std::make_unique<Tree>()) {}
RankIndex::~RankIndex() = default;

void RankIndex::Report(std::int64_t uuid, std::int64_t bestScore) {
    std::unique_lock lock(mutex);
    if (refreshing) sinceRefresh.emplace_back(uuid, bestScore);
    Apply(uuid, bestScore);
}

void RankIndex::Apply(std::int64_t uuid, std::int64_t bestScore) {
    auto it = scoreOf.find(uuid);
    if (it != scoreOf.end()) {
        if (it->second >= bestScore) return;
        // The key is built from the old score, so this must run before the score is overwritten:
        // going from 50 to 70 removes (-50, uuid), then inserts (-70, uuid).
        tree->tree.erase(Key{-it->second, uuid});
        it->second = bestScore;
    } else {
        scoreOf.emplace(uuid, bestScore);
    }
    tree->tree.insert(Key{-bestScore, uuid});
}

std::optional<std::int64_t> RankIndex::RankOf(std::int64_t uuid) const {
    std::shared_lock lock(mutex);
    auto it = scoreOf.find(uuid);
    if (it == scoreOf.end()) return std::nullopt;
    // order_of_key counts the keys sorting before this one: with scores 90, 70, 70 for accounts 1,
    // 2, 3, account 3 has two before it and ranks 3.
    return static_cast<std::int64_t>(tree->tree.order_of_key(Key{-it->second, uuid})) + 1;
}

std::size_t RankIndex::Size() const {
    std::shared_lock lock(mutex);
    return scoreOf.size();
}

void RankIndex::Load(const std::vector<std::pair<std::int64_t, std::int64_t>>& scores) {
    auto fresh = std::make_unique<Tree>();
    std::unordered_map<std::int64_t, std::int64_t> freshScores;
    freshScores.reserve(scores.size());
    for (auto [uuid, score] : scores) {
        auto [it, inserted] = freshScores.emplace(uuid, score);
        // The first pair for an account wins; a second key would be a tree entry the map does not
        // know.
        if (!inserted) continue;
        fresh->tree.insert(Key{-score, uuid});
    }
    std::unique_lock lock(mutex);
    tree.swap(fresh);
    scoreOf.swap(freshScores);
}

void RankIndex::Refresh(Database& db) {
    {
        std::unique_lock lock(mutex);
        refreshing = true;
        sinceRefresh.clear();
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> scores;
    try {
        db.Read([&](SqlConnection& c) {
            SqlResult r = c.Exec("SELECT uuid, best_score FROM accounts");
            scores.reserve(r.rows.size());
            for (const SqlRow& row : r.rows) scores.emplace_back(row.Int(0), row.Int(1));
        });
    } catch (...) {
        std::unique_lock lock(mutex);
        refreshing = false;
        sinceRefresh.clear();
        throw;
    }
    // Load takes the mutex itself, so it must not be held here.
    Load(scores);
    std::unique_lock lock(mutex);
    // Apply ignores a score that is not higher, so replaying a report the read already saw changes
    // nothing.
    for (auto [uuid, score] : sinceRefresh) Apply(uuid, score);
    sinceRefresh.clear();
    refreshing = false;
}

}  // namespace qserver
