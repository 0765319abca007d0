// The rank of one player among 1,000,000 accounts: the server's in-memory rank index
// next to the query a database would answer it with (COUNT of the better rows over
// the score index), on the same scores.
#include "server/RankIndex.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <random>
#include <vector>

namespace {

constexpr std::int64_t kAccounts = 1000000;

const std::vector<std::pair<std::int64_t, std::int64_t>>& Scores() {
    static const auto scores = [] {
        std::mt19937_64 random(2026);
        std::vector<std::pair<std::int64_t, std::int64_t>> s;
        s.reserve(kAccounts);
        // Scores spread like a game's: many low, few high.
        std::exponential_distribution<double> spread(1.0 / 50000);
        for (std::int64_t uuid = 1; uuid <= kAccounts; ++uuid) {
            s.emplace_back(uuid, static_cast<std::int64_t>(spread(random)) % 2147483647);
        }
        return s;
    }();
    return scores;
}

void RankIndexLookup(benchmark::State& state) {
    qserver::RankIndex index;
    index.Load(Scores());
    std::mt19937_64 random(1);
    std::int64_t sum = 0;
    for (auto _ : state) {
        auto rank = index.RankOf(1 + static_cast<std::int64_t>(random() % kAccounts));
        sum += *rank;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(RankIndexLookup)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The baseline: SQLite in memory with the same index the server's schema has.
void SqliteCountLookup(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE TABLE accounts (uuid INTEGER PRIMARY KEY, best_score INTEGER NOT NULL); BEGIN;", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO accounts VALUES (?1, ?2)", -1, &insert, nullptr);
    for (auto [uuid, score] : Scores()) {
        sqlite3_bind_int64(insert, 1, uuid);
        sqlite3_bind_int64(insert, 2, score);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT; CREATE INDEX accounts_by_score ON accounts (best_score DESC, uuid);", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT count(*) + 1 FROM accounts WHERE best_score > ?2 OR (best_score = ?2 AND uuid < ?1)",
                       -1, &count, nullptr);
    std::mt19937_64 random(1);
    std::int64_t sum = 0;
    for (auto _ : state) {
        auto [uuid, score] = Scores()[random() % kAccounts];
        sqlite3_bind_int64(count, 1, uuid);
        sqlite3_bind_int64(count, 2, score);
        sqlite3_step(count);
        sum += sqlite3_column_int64(count, 0);
        sqlite3_reset(count);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(count);
    sqlite3_close(db);
}
BENCHMARK(SqliteCountLookup)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
