/*
 * Gives each object an id made of a slot index and a generation, so an id kept after its object is
 * gone can be told from the slot's next holder. Construction registers the object, and destruction
 * or an earlier ReleaseId unregisters it. Freed slots are reused, the last freed first.
 */
#include "engine/core/Object.h"

#include "engine/core/SlabAllocator.h"

namespace qv {

std::vector<std::uint32_t>& ObjectRegistry::FreeList() {
    static std::vector<std::uint32_t> freeList;
    return freeList;
}

ObjectId ObjectRegistry::Register(Object* object) {
    auto& slots = Slots();
    auto& freeList = FreeList();
    std::uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
        // Every slot may be freed at once: a destroy in a frame must not
        // grow the free list (made here, with the object, instead).
        if (freeList.capacity() < slots.capacity()) freeList.reserve(slots.capacity());
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    auto& slots = Slots();
    // Index 0 and outdated generations are ignored, so repeating a call with the same id does not
    // free the slot twice.
    if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    slots[id.index].object = nullptr;
    // Freeing slot 5 at generation 3 makes it 4, so {5, 3} stops matching at once. Wrapping round
    // skips 0.
    if (++slots[id.index].generation == 0) slots[id.index].generation = 1;
    FreeList().push_back(id.index);
}

std::size_t ObjectRegistry::LiveCount() {
    std::size_t n = 0;
    for (const auto& slot : Slots()) n += slot.object != nullptr ? 1 : 0;
    return n;
}

Object::Object() : id(ObjectRegistry::Register(this)) {}

Object::~Object() { ObjectRegistry::Unregister(id); }


}  // namespace qv

namespace qv {
void Object::ReleaseId() {
    ObjectRegistry::Unregister(id);
    id = {};
}
}  // namespace qv

namespace qv {
void* Object::operator new(std::size_t size) { return SlabAllocator::Allocate(size); }
// The destructor is virtual, so deleting through a base pointer still passes the full object's
// size.
void Object::operator delete(void* pointer, std::size_t size) { SlabAllocator::Free(pointer, size); }
}  // namespace qv
