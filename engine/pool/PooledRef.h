#pragma once
// A handle to an object that may come from a pool, valid for one life only:
// it reads null once the object is destroyed, returned to its pool, or taken
// out again. Plain Refs stay valid across pool lives, which is what an
// instance's references to its own parts need; code that aims at a pooled
// object from outside (a missile at its target) keeps a PooledRef instead.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/pool/PoolInstance.h"

namespace qv {

template <typename T>
class PooledRef {
public:
    PooledRef() = default;
    PooledRef(T* object) : ref(object) {  // NOLINT: reads naturally as "target = enemy"
        if (object != nullptr) {
            mark = PoolInstance::Of(RootOf(*object));
            if (PoolInstance* m = mark.Get()) life = m->Life();
        }
    }

    T* Get() const {
        T* object = ref.Get();
        if (object == nullptr) return nullptr;
        if (!mark.RawId().generation) return object;  // not pooled: an ordinary ref
        PoolInstance* m = mark.Get();
        if (m == nullptr || !m->IsSpawned() || m->Life() != life) return nullptr;
        return object;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = PooledRef(); }

private:
    static const GameObject& RootOf(const T& object) {
        const Transform* t = &object.transform();
        // The pool marks the root of each instance; a part's mark is its root's.
        while (t->Parent() != nullptr && PoolInstance::Of(t->gameObject()) == nullptr) t = t->Parent();
        return t->gameObject();
    }

    Ref<T> ref;
    Ref<PoolInstance> mark;
    std::uint32_t life = 0;
};

}  // namespace qv
