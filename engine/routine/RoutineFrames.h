#pragma once
// Recycles the memory of routine coroutine frames. A routine's frame is
// allocated when the routine is created; frames of ended routines go onto a
// free list per size class (64-byte steps up to 4 KiB) and the next routine of
// that class takes one back, so code that starts the same routines again and
// again (a view switch, an effect's timer) allocates nothing once it has run.
// Larger frames use the heap directly. Lists belong to the thread that freed
// the frame and are released when that thread ends. Under AddressSanitizer a
// parked frame is poisoned, so a use after the routine ended is still caught.
#include <cstddef>

namespace qv {

struct RoutineFrames {
    static void* Take(std::size_t size);
    static void Give(void* frame, std::size_t size) noexcept;
    // Frames parked on this thread's lists (tests).
    static std::size_t Parked();
};

}  // namespace qv
