#pragma once
// Every account's place by best score, in memory: an order-statistic tree over
// (best score, descending; account number) answers "how many players stand before
// this one" in O(log n), where counting rows in the database would read every
// better row. The PlayerJson "rank" member reads it.
//
// It is loaded from the database at start, follows this process's own score reports
// at once, and is reloaded from the database now and then (Refresh) so that scores
// reported through other server processes on a shared database show up too.
#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace qserver {

class Database;

class RankIndex {
public:
    RankIndex();
    ~RankIndex();

    // Records `uuid`'s best score (a lower score than the one held is ignored: the
    // stored best score never falls).
    void Report(std::int64_t uuid, std::int64_t bestScore);
    // 1 for the best player; nullopt for an account the index does not hold.
    std::optional<std::int64_t> RankOf(std::int64_t uuid) const;
    std::size_t Size() const;

    // Replaces the content with every account of `db` (takes the lock only to swap).
    void Refresh(Database& db);
    // Replaces the content with these (uuid, best score) pairs.
    void Load(const std::vector<std::pair<std::int64_t, std::int64_t>>& scores);

private:
    struct Tree;
    void Apply(std::int64_t uuid, std::int64_t bestScore);  // with the lock held

    mutable std::shared_mutex mutex;
    std::unique_ptr<Tree> tree;
    std::unordered_map<std::int64_t, std::int64_t> scoreOf;
    // Reports that arrive while Refresh reads the database, applied again on top of it.
    bool refreshing = false;
    std::vector<std::pair<std::int64_t, std::int64_t>> sinceRefresh;
};

}  // namespace qserver
