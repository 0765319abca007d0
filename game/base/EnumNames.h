#pragma once
// One table of names for an enumeration, read both ways. Each enumeration
// whose names mean something outside the code (template names, preference
// keys, automation answers) lists its members once:
//
//   inline constexpr EnumNames<DialogIndex, 2> DIALOG_INDEX_NAMES{{{
//       {DialogIndex::None, "None"},
//       {DialogIndex::Loding, "Loding"},
//   }}};
//   DIALOG_INDEX_NAMES.NameOf(DialogIndex::Loding);   // "Loding"
//   DIALOG_INDEX_NAMES.ValueOf("Loding");             // DialogIndex::Loding
//
// A value or name not in the table answers none; each caller decides what an
// unknown one becomes (its digits, "None", a refusal).
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quelvar {

template <typename E>
struct EnumName {
    E value;
    std::string_view name;
};

template <typename E, std::size_t N>
struct EnumNames {
    std::array<EnumName<E>, N> entries;

    constexpr std::optional<std::string_view> NameOf(E value) const {
        for (const EnumName<E>& entry : entries) {
            if (entry.value == value) return entry.name;
        }
        return std::nullopt;
    }
    constexpr std::optional<E> ValueOf(std::string_view name) const {
        for (const EnumName<E>& entry : entries) {
            if (entry.name == name) return entry.value;
        }
        return std::nullopt;
    }
};

}  // namespace quelvar
