#pragma once
// A fixed-capacity queue between exactly one producer thread and one consumer
// thread, with no locks and no allocation after construction. The mixer uses
// one in each direction between the main thread and the audio thread.
#include <array>
#include <atomic>
#include <cstddef>

namespace qv {

template <typename T, std::size_t CAPACITY>
class SpscRing {
    static_assert(CAPACITY >= 2 && (CAPACITY & (CAPACITY - 1)) == 0, "capacity is a power of two");

public:
    // Producer side. False when the queue is full (nothing is written).
    bool Push(const T& value) {
        const std::size_t tail = writeIndex.load(std::memory_order_relaxed);
        if (tail - readIndex.load(std::memory_order_acquire) == CAPACITY) return false;
        items[tail & (CAPACITY - 1)] = value;
        writeIndex.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer side. False when the queue is empty.
    bool Pop(T& out) {
        const std::size_t head = readIndex.load(std::memory_order_relaxed);
        if (head == writeIndex.load(std::memory_order_acquire)) return false;
        out = items[head & (CAPACITY - 1)];
        readIndex.store(head + 1, std::memory_order_release);
        return true;
    }

    // Either side; exact only when the other side is idle.
    std::size_t Size() const {
        return writeIndex.load(std::memory_order_acquire) - readIndex.load(std::memory_order_acquire);
    }

private:
    std::array<T, CAPACITY> items{};
    // Apart, so the two threads do not fight over one cache line.
    alignas(64) std::atomic<std::size_t> writeIndex{0};
    alignas(64) std::atomic<std::size_t> readIndex{0};
};

}  // namespace qv
