#pragma once
// A record type's fields by name, in declaration order: the one list that
// both reading and writing a record walk. Each record type specialises
// RecordLayout with a FIELDS tuple of RecordField entries (names are string
// literals); the tables' reader maps members by exact name with it and finds
// the key field by primaryKeyName, the profile snapshot reads and writes its
// JSON through it (in the list's order), and so do the server's reply records.
#include <string>
#include <string_view>
#include <tuple>
#include <variant>

namespace quelvar {

template <typename R, typename V>
struct RecordField {
    std::string_view name;
    V R::*member;
};

template <typename R>
struct RecordLayout;  // specialised next to each record type

// The key field of R: none, an integer member or a text member.
template <typename R>
using KeyAccessor = std::variant<std::monostate, int R::*, std::string R::*>;

// The field called `name`, if R has one of a type that can be a key.
template <typename R>
KeyAccessor<R> FindKeyField(std::string_view name) {
    KeyAccessor<R> found;
    auto consider = [&](const auto& field) {
        if (found.index() == 0 && field.name == name) found = field.member;
    };
    std::apply([&](const auto&... fields) { (consider(fields), ...); }, RecordLayout<R>::FIELDS);
    return found;
}

}  // namespace quelvar
