// The test allocator counts every form of new, and each form's delete gives
// the block back to the allocator it came from (the address sanitizer would
// stop the test at a mismatched free).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>

#include "tests/support/AllocationCounter.h"

namespace {

// Runs each form of new together with its delete from a table of lambdas, and checks that every
// pair counts as exactly one allocation. The rows using int reach the ordinary operators, while
// those using Wide reach the aligned ones, because its 64-byte alignment is above the usual
// default of new. A second test checks the addresses that aligned requests return.
struct alignas(64) Wide {
    char bytes[64];
};

// Keeps the optimiser from dropping a new and delete pair.
void* volatile sink = nullptr;

struct AllocationCase {
    const char* form;
    std::function<void()> allocateAndFree;
};

TEST(AllocationCounter, EveryFormOfNewIsCountedAndFreedByItsOwnDelete) {
    const AllocationCase cases[] = {
        {"new",
         [] {
             sink = new int(1);
             delete static_cast<int*>(sink);
         }},
        {"new[]",
         [] {
             sink = new int[3];
             delete[] static_cast<int*>(sink);
         }},
        {"nothrow new",
         [] {
             sink = new (std::nothrow) int(1);
             delete static_cast<int*>(sink);
         }},
        {"nothrow new[]",
         [] {
             sink = new (std::nothrow) int[3];
             delete[] static_cast<int*>(sink);
         }},
        {"aligned new",
         [] {
             sink = new Wide;
             delete static_cast<Wide*>(sink);
         }},
        {"aligned new[]",
         [] {
             sink = new Wide[3];
             delete[] static_cast<Wide*>(sink);
         }},
        {"aligned nothrow new",
         [] {
             sink = new (std::nothrow) Wide;
             delete static_cast<Wide*>(sink);
         }},
        {"aligned nothrow new[]",
         [] {
             sink = new (std::nothrow) Wide[3];
             delete[] static_cast<Wide*>(sink);
         }},
        // The deletes a throwing constructor of a nothrow new would call.
        {"nothrow delete",
         [] {
             // A delete expression would pick the plain operator delete, so both operators are
             // called by name to reach the nothrow pair.
             sink = ::operator new(16, std::nothrow);
             ::operator delete(sink, std::nothrow);
         }},
        {"nothrow delete[]",
         [] {
             sink = ::operator new[](16, std::nothrow);
             ::operator delete[](sink, std::nothrow);
         }},
        {"aligned nothrow delete",
         [] {
             // The delete must be given the same alignment as the new. The 16 bytes asked for are
             // fewer than the alignment of 64, so this also covers a size that is no multiple of
             // it.
             sink = ::operator new (16, std::align_val_t{64}, std::nothrow);
             ::operator delete (sink, std::align_val_t{64}, std::nothrow);
         }},
        {"aligned nothrow delete[]",
         [] {
             sink = ::operator new[](16, std::align_val_t{64}, std::nothrow);
             ::operator delete[](sink, std::align_val_t{64}, std::nothrow);
         }},
    };
    for (const AllocationCase& c : cases) {
        // A new counter for each row starts from zero, so earlier rows and the building of the
        // table itself do not show in the count.
        qv::test::AllocationCounter counter;
        c.allocateAndFree();
        // Only the new counts, not the delete. A count of 2 would mean that one form passes its
        // request on to another and both record it.
        EXPECT_EQ(counter.Count(), 1u) << c.form;
    }
}

TEST(AllocationCounter, AlignedFormsKeepTheirAlignment) {
    Wide* one = new (std::nothrow) Wide;
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(one) % alignof(Wide), 0u);
    delete one;
    // 256 goes beyond the alignment of Wide, and 100 is not a multiple of it.
    void* raw = ::operator new (100, std::align_val_t{256});
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(raw) % 256, 0u);
    ::operator delete (raw, std::align_val_t{256});
}

}  // namespace
