#pragma once
// The value a table lookup compares record keys with: an integer (every table
// but the localisation table) or a text. Text is passed as a view, so a
// lookup by a long identifier allocates nothing.
#include <string>
#include <string_view>
#include <variant>

namespace quelvar {

using TableKey = std::variant<int, std::string_view>;

// Three-way comparison of a key with a looked-up value of the same kind.
// Texts compare by their bytes (ordinal order), the same order the table
// files are checked against when they are read.
inline int CompareKey(int key, int value) {
    return key < value ? -1 : (key > value ? 1 : 0);
}
inline int CompareKey(const std::string& key, std::string_view value) {
    int c = std::string_view(key).compare(value);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

inline std::string DescribeKey(const TableKey& value) {
    if (const int* number = std::get_if<int>(&value)) return std::to_string(*number);
    // Appended piece by piece: g++ 12 at -O3 misreads `"\"" + std::string(...)` as an overlapping copy.
    std::string quoted(1, '"');
    quoted.append(std::get<std::string_view>(value));
    quoted.push_back('"');
    return quoted;
}

}  // namespace quelvar
