#pragma once
// A keyed table of records stored in ascending key order, looked up by binary
// search. Which record field is the key is named by primaryKeyName and found
// in the record type's layout on the first search.
//
// Misuse (a range outside the records, a key name the record type lacks, a
// value of another kind than the key) is logged and answered with a failure
// value, never an exception: BinarySearch gives SEARCH_ERROR, the record
// lookups give none.
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "game/base/RecordLayout.h"
#include "game/base/TypeName.h"
#include "game/tables/TableKey.h"

namespace quelvar {

template <typename T>
class VQDataTable {
public:
    using Record = T;

    // Negative like a miss, so a caller that only tests for < 0 stays safe,
    // yet never the complement of an insertion point a table can have.
    static constexpr int SEARCH_ERROR = INT_MIN;

    std::vector<T> records;
    std::string primaryKeyName;

    // Position of a record whose key equals `value` among positions
    // index .. index + length - 1, else the bitwise complement of the
    // position where it would be inserted.
    int BinarySearch(int index, int length, const TableKey& value) const;
    // The record with that key (the first one the search probes when keys
    // repeat), or null. The pointer stays valid as long as the table.
    const T* GetRecord(const TableKey& value) const;
    // Every record with that key: those before the probed one walking
    // backwards, then the probed one, then those after it; none on a miss.
    std::optional<std::vector<const T*>> GetRecords(const TableKey& value) const;

    int Count() const { return static_cast<int>(records.size()); }

private:
    // The search proper over positions lo .. hi, on a key of a known kind.
    template <typename Key, typename Value>
    int Search(int lo, int hi, Key T::*key, const Value& value) const;
    // Whether records[i] has the key `value` (whose kind matches the key's).
    bool KeyEquals(int i, const TableKey& value) const;
    bool ResolveKey() const;

    [[gnu::cold, gnu::noinline]] void LogError(const std::string& what) const {
        qv::Log::Error("[VQDataTable] " + TypeName<T>() + ": " + what);
    }
    [[gnu::cold, gnu::noinline]] void LogRangeError(int index, int length) const {
        LogError("search range index " + std::to_string(index) + ", length " + std::to_string(length) +
                 " lies outside the " + std::to_string(records.size()) + " records");
    }
    [[gnu::cold, gnu::noinline]] void LogKindMismatch(bool intKey, const TableKey& value) const {
        LogError(std::string(intKey ? "integer" : "text") + " key \"" + primaryKeyName +
                 "\" cannot be compared with " + DescribeKey(value));
    }

    // The key field, found by name on the first search and kept.
    mutable KeyAccessor<T> primaryKeyInfo;
};

// --- definitions ---

template <typename T>
bool VQDataTable<T>::ResolveKey() const {
    if (primaryKeyInfo.index() != 0) [[likely]]
        return true;
    primaryKeyInfo = FindKeyField<T>(primaryKeyName);
    if (primaryKeyInfo.index() != 0) return true;
    LogError("no integer or text field named \"" + primaryKeyName + "\" to use as the key");
    return false;
}

template <typename T>
template <typename Key, typename Value>
int VQDataTable<T>::Search(int lo, int hi, Key T::*key, const Value& value) const {
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int c = CompareKey(records[mid].*key, value);
        if (c == 0) return mid;
        // Which way a random key goes is a coin toss; saying so lets the
        // compiler pick the new bound with conditional moves, where a
        // mispredicted branch would cost more than the probe itself.
        if (__builtin_expect_with_probability(c < 0, 1, 0.5)) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return ~lo;
}

template <typename T>
int VQDataTable<T>::BinarySearch(int index, int length, const TableKey& value) const {
    // 64-bit sum: index + length must not wrap around on its way to the check.
    if (index < 0 || length < 0 || std::int64_t{index} + length > static_cast<std::int64_t>(records.size())) {
        LogRangeError(index, length);
        return SEARCH_ERROR;
    }
    if (!ResolveKey()) return SEARCH_ERROR;
    // An integer key takes an integer value and a text key a text; the loop
    // itself then compares plain members.
    if (auto* intKey = std::get_if<int T::*>(&primaryKeyInfo)) {
        if (const int* number = std::get_if<int>(&value))
            return Search(index, index + length - 1, *intKey, *number);
        LogKindMismatch(true, value);
    } else {
        if (const auto* text = std::get_if<std::string_view>(&value)) {
            return Search(index, index + length - 1, std::get<std::string T::*>(primaryKeyInfo), *text);
        }
        LogKindMismatch(false, value);
    }
    return SEARCH_ERROR;
}

template <typename T>
bool VQDataTable<T>::KeyEquals(int i, const TableKey& value) const {
    if (auto* intKey = std::get_if<int T::*>(&primaryKeyInfo))
        return records[i].**intKey == std::get<int>(value);
    return records[i].*std::get<std::string T::*>(primaryKeyInfo) == std::get<std::string_view>(value);
}

template <typename T>
const T* VQDataTable<T>::GetRecord(const TableKey& value) const {
    int i = BinarySearch(0, Count(), value);
    return i < 0 ? nullptr : &records[i];
}

template <typename T>
std::optional<std::vector<const T*>> VQDataTable<T>::GetRecords(const TableKey& value) const {
    int i = BinarySearch(0, Count(), value);
    if (i < 0) return std::nullopt;
    std::vector<const T*> found;
    for (int j = i - 1; j >= 0 && KeyEquals(j, value); --j) found.push_back(&records[j]);
    found.push_back(&records[i]);
    for (int j = i + 1; j < Count() && KeyEquals(j, value); ++j) found.push_back(&records[j]);
    return found;
}

}  // namespace quelvar
