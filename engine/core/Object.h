#pragma once
// Every engine object (game objects and components) has a slot in one registry.
// A Ref<T> names a slot by index and generation: once the object is destroyed
// the slot's generation moves on and every Ref to it reads as null. Refs are
// what code keeps across frames; raw pointers are for the current call only.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace qv {

class Object;

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    constexpr bool operator==(const ObjectId&) const = default;
};

class ObjectRegistry {
public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Resolve(ObjectId id) {
        auto& s = Slots();
        if (id.index >= s.size()) return nullptr;
        const Slot& slot = s[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static std::size_t LiveCount();
    // Indexes below this are or have been given out (or are about to be):
    // tables kept by registry index size themselves to it when they grow.
    static std::size_t IndexRoom() { return Slots().capacity(); }
    // Asks for the line that Resolve(id) will read, ahead of a batch of
    // resolves that would otherwise each wait for memory (contact delivery).
    static void Prefetch(ObjectId id) {
        auto& s = Slots();
        if (id.index < s.size()) __builtin_prefetch(&s[id.index]);
    }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    // Defined here so that Resolve, run for every Ref read, makes no call.
    static std::vector<Slot>& Slots() {
        static std::vector<Slot> slots(1);  // slot 0 stays empty so a zero id is always null
        return slots;
    }
    static std::vector<std::uint32_t>& FreeList();
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id; }

    // Engine objects come and go in bulk (bullets, effects), so they live in
    // size-class slabs: same-type objects end up side by side, which keeps the
    // per-frame traversal in cache, and taking one rarely touches the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* pointer, std::size_t size);

private:
    friend class World;
    // Makes every Ref to this object read null while its memory lives on
    // until the end of the frame.
    void ReleaseId();
    ObjectId id;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: reads naturally as "ref = nullptr"
    Ref(T* object) : id(object != nullptr ? object->Id() : ObjectId{}) {}  // NOLINT
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id(other.RawId()) {}  // NOLINT

    // The object, or nullptr once it has been destroyed.
    T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    void Reset() { id = {}; }
    ObjectId RawId() const { return id; }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    // A Ref to a derived type, null if the object is not one.
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    ObjectId id;
};

}  // namespace qv
