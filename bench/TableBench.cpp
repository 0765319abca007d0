// Table lookups: the sorted table's binary search against a std::map holding
// the same records, for integer keys (the wave, ship and gun lookups) and for
// the localisation table's text keys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/tables/LocalizationTable.h"
#include "game/tables/WaveConfig.h"

namespace {

using quelvar::LocalizationTable;
using quelvar::LocalizationTableRecord;
using quelvar::VQLocale;
using quelvar::WaveConfig;
using quelvar::WaveConfigRecord;

// Has to stay a power of two: the loops wrap their index with i & (LOOKUPS - 1), which takes 1023
// to 1023, 1024 to 0 and 1025 to 1. With another size the mask would skip some keys.
constexpr int LOOKUPS = 1024;  // a fixed, shuffled sequence of keys, so the branch predictor cannot learn it

WaveConfigRecord Wave(int id) {
    WaveConfigRecord r;
    r.id = id;
    r.name = "Wave " + std::to_string(id);
    r.shipidlist_1 = r.shipidlist_2 = r.shipidlist_3 = "21;22;23;23;24";
    r.pointdrop = 100 * id;
    return r;
}

// The fixed seed gives the table and the map the same keys for the same count. Keys are drawn with
// repeats from 1 to count inclusive, so each lookup hits, and at count 10000 no more than 1024 of
// the records are touched. count must be at least 1, or the distribution's range is invalid.
std::vector<int> ShuffledKeys(int count) {
    std::vector<int> keys;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(1, count);
    for (int i = 0; i < LOOKUPS; ++i) keys.push_back(pick(random));
    return keys;
}

void BM_GetRecord_Table(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    WaveConfig table;
    table.primaryKeyName = "id";
    // Ids go in ascending, the order a binary search needs; nothing in this function sorts the
    // records afterwards.
    for (int id = 1; id <= count; ++id) table.records.push_back(Wave(id));
    const std::vector<int> keys = ShuffledKeys(count);
    std::size_t i = 0;
    for (auto _ : state) {
        const WaveConfigRecord* r = table.GetRecord(keys[i++ & (LOOKUPS - 1)]);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GetRecord_Map(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::map<int, WaveConfigRecord> map;
    for (int id = 1; id <= count; ++id) map.emplace(id, Wave(id));
    const std::vector<int> keys = ShuffledKeys(count);
    std::size_t i = 0;
    for (auto _ : state) {
        auto it = map.find(keys[i++ & (LOOKUPS - 1)]);
        // Turns the iterator into a pointer that is null on a miss, so both loops hand the same
        // kind of result to DoNotOptimize.
        const WaveConfigRecord* r = it == map.end() ? nullptr : &it->second;
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}

// Text identifiers shaped like the game's ("LOADING_DIALOG_PROGRESS_LABEL"),
// most of them longer than the small-string buffer.
std::vector<std::string> TextIds(int count) {
    const char* stems[] = {"ALERT_NOT_ENOUGH_CRYSTAL",
                           "DESCRIPTION_BUY",
                           "LOADING_DIALOG_PROGRESS",
                           "RATE_CONTENT",
                           "SHOP_ITEM",
                           "MEDAL_MISSION",
                           "DAILY_BONUS_DAY",
                           "OK"};
    std::vector<std::string> ids;
    // The stems repeat every eight ids and the running number keeps the ids unique: i = 9 takes
    // stem 1 and gives "DESCRIPTION_BUY_LABEL_9". The ids therefore come out unsorted.
    for (int i = 0; i < count; ++i) ids.push_back(std::string(stems[i % 8]) + "_LABEL_" + std::to_string(i));
    return ids;
}

// The values are matched to the record's fields by position, so their order has to follow the
// field order of LocalizationTableRecord. Only the id and the English text differ between records.
LocalizationTableRecord Text(const std::string& id) {
    return {id,    "English " + id, "Indonesia", "Português", "Español",
            "ไทย", "Français",      "Русский",   "Tiếng Việt"};
}

// The pointers borrow the characters of ids, so ids must outlive the result and must not be
// changed or resized meanwhile. It must not be empty either, since ids.size() - 1 would wrap
// around to a huge upper bound.
std::vector<const char*> ShuffledIds(const std::vector<std::string>& ids) {
    std::vector<const char*> picks;
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, ids.size() - 1);
    for (int i = 0; i < LOOKUPS; ++i) picks.push_back(ids[pick(random)].c_str());
    return picks;
}

void BM_GetString_Table(benchmark::State& state) {
    std::vector<std::string> ids = TextIds(static_cast<int>(state.range(0)));
    LocalizationTable table;
    table.primaryKeyName = "id";
    std::vector<std::string> sorted = ids;
    // The table needs its records in text order, where "OK_LABEL_15" comes before "OK_LABEL_7". A
    // copy is sorted so that ids keeps its order and ShuffledIds picks the same sequence here as
    // in the map benchmark.
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& id : sorted) table.records.push_back(Text(id));
    const std::vector<const char*> picks = ShuffledIds(ids);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = table.GetString(picks[i++ & (LOOKUPS - 1)], VQLocale::FR);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// The map is given its best case: a transparent comparator, so a lookup by a
// C string builds no std::string.
void BM_GetString_Map(benchmark::State& state) {
    std::vector<std::string> ids = TextIds(static_cast<int>(state.range(0)));
    std::map<std::string, LocalizationTableRecord, std::less<>> map;
    for (const std::string& id : ids) map.emplace(id, Text(id));
    const std::vector<const char*> picks = ShuffledIds(ids);
    static const std::string EMPTY;
    std::size_t i = 0;
    for (auto _ : state) {
        auto it = map.find(std::string_view(picks[i++ & (LOOKUPS - 1)]));
        // EMPTY is a named string so that both branches are lvalues and text binds straight to the
        // stored one. A literal in its place would make the expression build a temporary string,
        // copying FR on each lookup.
        const std::string& text = it == map.end() ? EMPTY : it->second.FR;
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// 124: the game's wave table; the larger sizes show how both grow.
BENCHMARK(BM_GetRecord_Table)->Arg(30)->Arg(124)->Arg(1000)->Arg(10000);
BENCHMARK(BM_GetRecord_Map)->Arg(30)->Arg(124)->Arg(1000)->Arg(10000);
BENCHMARK(BM_GetString_Table)->Arg(40)->Arg(300)->Arg(3000);
BENCHMARK(BM_GetString_Map)->Arg(40)->Arg(300)->Arg(3000);

BENCHMARK_MAIN();
