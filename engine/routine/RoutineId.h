#pragma once
// Names one started routine, so that code can stop exactly that one rather
// than every routine sharing its name. It stays valid as a value after the
// routine ends: asking about it then simply answers "not running".
#include <cstdint>

namespace qv {

struct RoutineId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: refused or never started

    bool Valid() const { return generation != 0; }
    explicit operator bool() const { return Valid(); }
    constexpr bool operator==(const RoutineId&) const = default;
};

}  // namespace qv
