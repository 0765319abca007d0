#pragma once
// What GameObject::GetComponent<T> asks of each component: "are you a T?",
// answered as dynamic_cast<T*> would answer it, but without one per call.
//
//   if (T* typed = ComponentCast<T>::From(component)) ...
//
// Every component type that AddComponent makes gets a small number of its own
// (ComponentTypeIndex<T>, stored in the component). The first time a query
// type T meets a component of a given exact type, a real dynamic_cast finds
// the answer: not a T, or a T at this many bytes from the Component part. The
// answer is the same for every object of that exact type (one class, one
// layout), so it is kept in T's table and the next query is one load. Lookups
// run in every frame (pool recycling, contact handlers, UI), and a failed
// dynamic_cast compares type names one base at a time.
//
// A base type still finds a derived component, an interface finds the
// component that implements it, and a component made outside AddComponent (no
// number) or beyond the table's room takes the plain dynamic_cast.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/TypeNumber.h"

namespace qv {

namespace component_cast {
constexpr std::uint16_t NO_TYPE_INDEX = 0;
constexpr std::size_t TABLE_SIZE = 1024;
}  // namespace component_cast

// The component type's number: 1, 2, ... (NO_TYPE_INDEX once the tables are full).
template <typename T>
std::uint16_t ComponentTypeIndex() {
    const std::uint32_t index = TypeNumber<Component>::Of<T>() + 1;
    return index < component_cast::TABLE_SIZE ? static_cast<std::uint16_t>(index) : component_cast::NO_TYPE_INDEX;
}

template <typename T>
class ComponentCast {
public:
    static T* From(Component* c) {
        const std::uint16_t type = c->TypeIndex();
        if (type != component_cast::NO_TYPE_INDEX) {
            const std::int32_t known = table[type].load(std::memory_order_relaxed);
            if (known == NOT_A_T) return nullptr;
            if (known != UNKNOWN) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + (known - OFFSET_BIAS));
        }
        return Learn(c, type);
    }

private:
    // Table entries: UNKNOWN (not asked yet), NOT_A_T, or the offset plus OFFSET_BIAS.
    static constexpr std::int32_t UNKNOWN = 0;
    static constexpr std::int32_t NOT_A_T = INT32_MIN;
    static constexpr std::int32_t OFFSET_BIAS = 1;
    static constexpr std::ptrdiff_t KEPT_OFFSET_LIMIT = std::ptrdiff_t{1} << 30;

    [[gnu::noinline]] static T* Learn(Component* c, std::uint16_t type) {
        T* typed = dynamic_cast<T*>(c);
        if (type == component_cast::NO_TYPE_INDEX) return typed;
        if (typed == nullptr) {
            table[type].store(NOT_A_T, std::memory_order_relaxed);
            return nullptr;
        }
        const std::ptrdiff_t offset = reinterpret_cast<char*>(typed) - reinterpret_cast<char*>(c);
        // Any real layout fits; one that did not would just keep asking dynamic_cast.
        if (offset > -KEPT_OFFSET_LIMIT && offset < KEPT_OFFSET_LIMIT) {
            table[type].store(static_cast<std::int32_t>(offset) + OFFSET_BIAS, std::memory_order_relaxed);
        }
        return typed;
    }

    static inline std::atomic<std::int32_t> table[component_cast::TABLE_SIZE] = {};
};

}  // namespace qv
