#pragma once
// A size-class slab allocator for engine objects (main thread only). Small
// blocks come from 64 KiB chunks, one free list per 16-byte size class; larger
// ones go to the global heap. Under AddressSanitizer every block goes to the
// global heap so that use-after-free is still caught.
#include <cstddef>

namespace qv {

class SlabAllocator {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* pointer, std::size_t size);
};

}  // namespace qv
