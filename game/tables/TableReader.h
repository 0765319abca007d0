/*
 * Parses the whole text first, then fills the table front to back and hands it out only after the
 * last record has passed, so a caller never gets a half-read table. ReadTable resolves the key
 * field once, from the key name in the text, and compares each record with the one before it.
 * ReadRecord walks the layout's fields, ReadField finds each by name, and the ReadValue overload
 * picked by the field's type checks and stores it. The error text travels back up to ReadTable,
 * which logs it with the record's position.
 */
#pragma once
// Reads a table from its JSON text: {"primaryKeyName": "id", "records": [...]},
// each record an object whose members map to the record's fields by exact
// name (RecordLayout). Every field must be present with its type: integers
// must fit 32 bits, texts must be strings; members the record does not have
// are ignored. The records must come in ascending key order, because lookups
// binary-search them without sorting. Anything else makes the table unusable:
// the reason is logged with `origin` (the file) and the result is null.
// A key that repeats is logged as a data error; the table is still usable.
#include <climits>
#include <cstdint>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>

#include "engine/core/Log.h"
#include "game/base/RecordLayout.h"
#include "game/tables/TableKey.h"

namespace quelvar {
namespace table_reader_detail {

using Json = nlohmann::json;

inline bool ReadValue(const Json& value, int& out) {
    // This test must come before the signed one: the library also counts unsigned values as
    // integers, and 18446744073709551615 fetched as a signed 64-bit number would turn into -1 and
    // pass the range check.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(number);
        return true;
    }
    // A number written as 5.0 is a float to the library and is refused, even though its value is
    // whole.
    if (!value.is_number_integer()) return false;
    auto number = value.get<std::int64_t>();
    if (number < INT_MIN || number > INT_MAX) return false;
    out = static_cast<int>(number);
    return true;
}

inline bool ReadValue(const Json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get_ref<const std::string&>();
    return true;
}

// The pointer is never read; its type alone picks the overload, which is why ReadField can pass a
// null one.
inline const char* KindName(const int*) {
    return "a 32-bit integer";
}
inline const char* KindName(const std::string*) {
    return "a text";
}

template <typename R, typename V>
bool ReadField(const Json& object, const RecordField<R, V>& field, R& record, std::string& error) {
    auto member = object.find(std::string(field.name));
    if (member == object.end()) {
        error = "has no field \"" + std::string(field.name) + "\"";
        return false;
    }
    if (!ReadValue(*member, record.*field.member)) {
        error = "field \"" + std::string(field.name) + "\" is not " + KindName(static_cast<V*>(nullptr));
        return false;
    }
    return true;
}

template <typename R>
bool ReadRecord(const Json& object, R& record, std::string& error) {
    if (!object.is_object()) {
        error = "is not an object";
        return false;
    }
    bool ok = true;
    // The fold goes through the fields in layout order. After one fails, `ok &&` keeps the rest
    // from being read, so `error` still describes the first failure.
    std::apply([&](const auto&... fields) { ((ok = ok && ReadField(object, fields, record, error)), ...); },
               RecordLayout<R>::FIELDS);
    return ok;
}

template <typename R>
std::string KeyText(const R& record, const KeyAccessor<R>& key) {
    if (auto* number = std::get_if<int R::*>(&key)) return std::to_string(record.**number);
    return "\"" + record.*std::get<std::string R::*>(key) + "\"";
}

template <typename R>
int CompareKeys(const R& a, const R& b, const KeyAccessor<R>& key) {
    // A key without a field would make std::get throw below; ReadTable turns such a key away
    // before it compares anything.
    if (auto* number = std::get_if<int R::*>(&key)) return CompareKey(a.**number, b.**number);
    auto text = std::get<std::string R::*>(key);
    return CompareKey(a.*text, std::string_view(b.*text));
}

inline void LogUnusable(std::string_view origin, const std::string& why) {
    qv::Log::Error("[DataTable] " + std::string(origin) + ": " + why);
}

}  // namespace table_reader_detail

template <typename Table>
std::shared_ptr<Table> ReadTable(std::string_view text, std::string_view origin) {
    namespace d = table_reader_detail;
    using Record = typename Table::Record;
    d::Json root;
    try {
        root = d::Json::parse(text);
    } catch (const std::exception& parseError) {
        d::LogUnusable(origin, std::string("is not valid JSON: ") + parseError.what());
        return nullptr;
    }
    if (!root.is_object()) {
        d::LogUnusable(origin, "is not a JSON object with \"primaryKeyName\" and \"records\"");
        return nullptr;
    }
    auto table = std::make_shared<Table>();
    auto keyName = root.find("primaryKeyName");
    // The end test has to come first, since an end iterator must not be dereferenced. The name
    // goes straight into the table, and the key search below uses that stored copy.
    if (keyName == root.end() || !d::ReadValue(*keyName, table->primaryKeyName)) {
        d::LogUnusable(origin, "has no text \"primaryKeyName\"");
        return nullptr;
    }
    KeyAccessor<Record> key = FindKeyField<Record>(table->primaryKeyName);
    if (key.index() == 0) {
        d::LogUnusable(origin,
                       "names the key \"" + table->primaryKeyName + "\", which its records do not have");
        return nullptr;
    }
    auto records = root.find("records");
    if (records == root.end() || !records->is_array()) {
        d::LogUnusable(origin, "has no list \"records\"");
        return nullptr;
    }
    table->records.reserve(records->size());
    for (const d::Json& object : *records) {
        std::string error;
        // The record is filled in place, inside the table. If a field fails, it stays partly
        // filled, and the early return drops it together with the table.
        Record& record = table->records.emplace_back();
        std::size_t position = table->records.size() - 1;
        if (!d::ReadRecord(object, record, error)) {
            d::LogUnusable(origin, "record at position " + std::to_string(position) + " " + error);
            return nullptr;
        }
        // The first record has no predecessor, and `position - 1` would wrap around at 0.
        if (position == 0) continue;
        const Record& previous = table->records[position - 1];
        // Comparing neighbours is enough to prove the whole order. Keys 1, 3, 3, 2 log a repeat at
        // position 2 and are refused at position 3, where 2 follows 3.
        int order = d::CompareKeys(previous, record, key);
        if (order > 0) {
            d::LogUnusable(origin, "records are not in ascending key order: key " + d::KeyText(record, key) +
                                       " at position " + std::to_string(position) + " follows key " +
                                       d::KeyText(previous, key));
            return nullptr;
        }
        if (order == 0) {
            qv::Log::Error("[DataTable] " + std::string(origin) + ": key " + d::KeyText(record, key) +
                           " repeats at position " + std::to_string(position));
        }
    }
    return table;
}

}  // namespace quelvar
