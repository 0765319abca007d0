#pragma once
// Counts global heap allocations made through operator new on this thread, so a
// test can assert that a steady-state frame allocates nothing.
#include <cstddef>

namespace qv::test {

class AllocationCounter {
public:
    AllocationCounter();
    // Allocations made on this thread since construction.
    std::size_t Count() const;

private:
    std::size_t start;
};

}  // namespace qv::test
