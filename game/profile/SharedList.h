#pragma once
// A list that several owners hold at once: the profile's ships and medals are
// the very lists a ranking entry of the own player shows, so a ship bought or
// a medal equipped appears in both. Copies share the list (use Copy() for a
// separate one); a SharedList always holds a list, never none, and a list
// stays alive for as long as anyone holds it.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace quelvar {

template <typename T>
class SharedList {
public:
    SharedList() : items(std::make_shared<std::vector<T>>()) {}
    explicit SharedList(std::vector<T> values) : items(std::make_shared<std::vector<T>>(std::move(values))) {}
    SharedList(std::initializer_list<T> values) : items(std::make_shared<std::vector<T>>(values)) {}
    // Copying shares; there is deliberately no move, so a moved-from list
    // still holds its list instead of none.
    SharedList(const SharedList&) = default;
    SharedList& operator=(const SharedList&) = default;

    std::vector<T>& operator*() const { return *items; }
    std::vector<T>* operator->() const { return items.get(); }
    auto begin() const { return items->begin(); }
    auto end() const { return items->end(); }
    std::size_t size() const { return items->size(); }
    bool empty() const { return items->empty(); }
    T& operator[](std::size_t index) const { return (*items)[index]; }

    SharedList Copy() const { return SharedList(*items); }
    bool SharesWith(const SharedList& other) const { return items == other.items; }

private:
    std::shared_ptr<std::vector<T>> items;
};

}  // namespace quelvar
