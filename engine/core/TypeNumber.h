#pragma once
// Small dense numbers for types, one sequence per family of types:
//
//   const std::uint32_t n = TypeNumber<FrameSystem>::Of<RenderSystem>();
//
// The first type asked for in a family gets 0, the next 1, and so on; a
// type keeps its number for the whole run. Tables indexed by these numbers
// (a world's systems, the component casts' answers) stay as small as the
// family, and a lookup is one load instead of a search by type_info.
// Numbering is thread-safe; the order (and so a type's number) depends on
// which code asks first, so numbers are never stored or sent anywhere.
#include <atomic>
#include <cstdint>

namespace qv {

template <typename Family>
class TypeNumber {
public:
    template <typename T>
    static std::uint32_t Of() {
        static const std::uint32_t number = next.fetch_add(1, std::memory_order_relaxed);
        return number;
    }

private:
    static inline std::atomic<std::uint32_t> next{0};
};

}  // namespace qv
