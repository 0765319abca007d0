/*
 * Serves small blocks from per-size free lists and larger ones from the global heap. Allocate
 * tries the class's free list first, then cuts from its current chunk, then takes a new chunk;
 * Free puts the block back on the list. Blocks carry no header, so Free must be given the same
 * size as Allocate: it alone tells which list or heap the block belongs to.
 */
#include "engine/core/SlabAllocator.h"

#include <array>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro, while Clang answers through __has_feature.
#define QV_SLABS_ENABLED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_SLABS_ENABLED 0
#endif
#endif
#ifndef QV_SLABS_ENABLED
#define QV_SLABS_ENABLED 1
#endif

namespace qv {
namespace {
constexpr std::size_t GRANULE = 16;
constexpr std::size_t MAX_SLAB_SIZE = 512;
constexpr std::size_t CHUNK_BYTES = 64 * 1024;
constexpr std::size_t CLASSES = MAX_SLAB_SIZE / GRANULE;

// The link is written into the freed block itself, so a free list needs no memory of its own; the
// smallest block, 16 bytes, has room for it.
struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* freeList = nullptr;
    char* bump = nullptr;
    char* bumpEnd = nullptr;
};

struct Slabs {
    std::array<SizeClass, CLASSES> classes{};
    std::vector<void*> chunks;
    ~Slabs() {
        for (void* chunk : chunks) ::operator delete(chunk, std::align_val_t(GRANULE));
    }
};

Slabs& Instance() {
    // Never destroyed: objects with static lifetime may be freed after main.
    static Slabs* slabs = new Slabs();
    return *slabs;
}
}  // namespace

void* SlabAllocator::Allocate(std::size_t size) {
    // Size 0 must leave here, as the index below would wrap around.
    if (!QV_SLABS_ENABLED || size == 0 || size > MAX_SLAB_SIZE) return ::operator new(size);
    // Rounds up to a class: 40 bytes give (40 + 15) / 16 - 1 = 2, whose blocks are 48 bytes.
    const std::size_t index = (size + GRANULE - 1) / GRANULE - 1;
    const std::size_t blockSize = (index + 1) * GRANULE;
    SizeClass& sc = Instance().classes[index];
    if (FreeBlock* block = sc.freeList) {
        sc.freeList = block->next;
        return block;
    }
    // A chunk belongs to one class, and a tail too short for a block is left unused: 16 bytes for
    // 48-byte blocks.
    if (sc.bump == nullptr || sc.bump + blockSize > sc.bumpEnd) {
        void* chunk = ::operator new(CHUNK_BYTES, std::align_val_t(GRANULE));
        Instance().chunks.push_back(chunk);
        sc.bump = static_cast<char*>(chunk);
        sc.bumpEnd = sc.bump + CHUNK_BYTES;
    }
    void* block = sc.bump;
    sc.bump += blockSize;
    return block;
}

void SlabAllocator::Free(void* pointer, std::size_t size) {
    if (pointer == nullptr) return;
    if (!QV_SLABS_ENABLED || size == 0 || size > MAX_SLAB_SIZE) {
        ::operator delete(pointer);
        return;
    }
    const std::size_t index = (size + GRANULE - 1) / GRANULE - 1;
    SizeClass& sc = Instance().classes[index];
    auto* block = static_cast<FreeBlock*>(pointer);
    // Last in, first out: the next request of this class gets this block.
    block->next = sc.freeList;
    sc.freeList = block;
}

}  // namespace qv
