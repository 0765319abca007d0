/*
 * Serves coroutine frames from per-thread free lists, one list per size class, and falls back to
 * the heap when a list is empty or the size has no class. Give works out the class again from the
 * size, so it must get the size that Take was called with.
 */
#include "engine/routine/RoutineFrames.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QV_POISON(p, n) ((void)(p), (void)(n))
#define QV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace qv {
namespace {
constexpr std::size_t STEP = 64;
constexpr std::size_t CLASSES = 64;  // up to 4 KiB

// The link is stored in the parked frame's own first bytes; even the smallest block, 64 bytes, has
// room for it.
struct ParkedFrame {
    ParkedFrame* next;
};

struct FreeLists {
    std::array<ParkedFrame*, CLASSES> heads{};
    std::size_t parked = 0;
    ~FreeLists() {
        for (std::size_t c = 0; c < CLASSES; ++c) {
            for (ParkedFrame* p = heads[c]; p != nullptr;) {
                // The whole block is made accessible again before it goes back to the heap.
                QV_UNPOISON(p, (c + 1) * STEP);
                ParkedFrame* next = p->next;
                ::operator delete(p, (c + 1) * STEP);
                p = next;
            }
        }
    }
};

FreeLists& Lists() {
    thread_local FreeLists lists;
    return lists;
}

// 0 for sizes past the largest class.
std::size_t ClassOf(std::size_t size) { return size == 0 || size > STEP * CLASSES ? 0 : (size + STEP - 1) / STEP; }
}  // namespace

void* RoutineFrames::Take(std::size_t size) {
    // 100 bytes give (100 + 63) / 64 = class 2, a 128-byte block from heads[1]; 4096 bytes give
    // class 64, and 4097 give 0.
    const std::size_t c = ClassOf(size);
    if (c == 0) return ::operator new(size);
    FreeLists& lists = Lists();
    if (ParkedFrame* p = lists.heads[c - 1]) {
        QV_UNPOISON(p, c * STEP);
        lists.heads[c - 1] = p->next;
        --lists.parked;
        return p;
    }
    // Allocates the full class size, not the requested one, so the block can later hold any frame
    // of its class.
    return ::operator new(c * STEP);
}

void RoutineFrames::Give(void* frame, std::size_t size) noexcept {
    if (frame == nullptr) return;
    const std::size_t c = ClassOf(size);
    if (c == 0) {
        ::operator delete(frame, size);
        return;
    }
    FreeLists& lists = Lists();
    auto* p = static_cast<ParkedFrame*>(frame);
    p->next = lists.heads[c - 1];
    lists.heads[c - 1] = p;
    ++lists.parked;
    // The link stays readable; the rest of the frame is off limits.
    QV_POISON(reinterpret_cast<char*>(p) + sizeof(ParkedFrame), c * STEP - sizeof(ParkedFrame));
}

std::size_t RoutineFrames::Parked() { return Lists().parked; }

}  // namespace qv
