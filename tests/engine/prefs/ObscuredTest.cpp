// ObscuredInt and ObscuredBool behave as int32_t and bool, and never hold the
// plain value in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <type_traits>

#include "engine/prefs/Obscured.h"
#include "tests/support/AllocationCounter.h"

namespace qv {
namespace {

// Checks that ObscuredInt and ObscuredBool compute like int32_t and bool while their stored bytes
// change from write to write. RawBytes copies an object's storage into a string, and the memory
// tests search that snapshot or compare it with another one. The arithmetic tests compare results
// with literals, or with an unsigned counter that goes through the same random operations. The
// remaining tests cover heap use and a second thread, both of which touch the per-thread key
// generator.
template <class T>
std::string RawBytes(const T& value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
}

// Searches at any offset and in both byte orders, so a swapped copy of the word counts as a leak
// too. For 0x12345678 on a little-endian machine it looks for 78 56 34 12 and then for 12 34 56
// 78.
bool Contains(const std::string& haystack, uint32_t word) {
    const std::string little(reinterpret_cast<const char*>(&word), sizeof(word));
    const uint32_t swapped = __builtin_bswap32(word);
    const std::string big(reinterpret_cast<const char*>(&swapped), sizeof(swapped));
    return haystack.find(little) != std::string::npos || haystack.find(big) != std::string::npos;
}

// The bool pattern test compares raw bytes with eight-byte strings. With another size those
// inequalities would hold trivially and prove nothing.
static_assert(sizeof(ObscuredInt) == 8 && sizeof(ObscuredBool) == 8);
static_assert(std::is_nothrow_copy_constructible_v<ObscuredInt>);

TEST(ObscuredIntTest, BehavesAsAnInt32) {
    ObscuredInt zero;
    EXPECT_EQ(zero, 0);
    ObscuredInt cash = 100;
    int32_t plain = cash;
    EXPECT_EQ(plain, 100);
    cash += 50;
    EXPECT_EQ(cash, 150);
    cash -= 200;
    EXPECT_EQ(cash, -50);
    cash *= -3;
    EXPECT_EQ(cash, 150);
    // Prefix forms yield the new value and postfix forms the old one: 150 becomes 151, cash++
    // yields 151 but leaves 152, --cash yields 151, and cash-- yields 151 but leaves 150.
    EXPECT_EQ(++cash, 151);
    EXPECT_EQ(cash++, 151);
    EXPECT_EQ(cash, 152);
    EXPECT_EQ(--cash, 151);
    EXPECT_EQ(cash--, 151);
    EXPECT_EQ(cash, 150);
    cash = 7;
    EXPECT_EQ(cash.Value(), 7);
    EXPECT_EQ(cash + 3, 10);
    EXPECT_EQ(cash * cash, 49);
    EXPECT_EQ(cash / 2, 3);
    EXPECT_EQ(-cash, -7);
    cash = cash - 10;
    EXPECT_EQ(cash, -3);

    ObscuredInt other = 5;
    EXPECT_TRUE(cash < other);
    EXPECT_TRUE(other > cash);
    EXPECT_TRUE(cash <= -3 && cash >= -3);
    EXPECT_TRUE(cash != other);
    other = cash;
    // The two objects hold different keys, so equality has to compare decoded values, not stored
    // bytes.
    EXPECT_TRUE(cash == other);
    cash += other;
    EXPECT_EQ(cash, -6);
}

TEST(ObscuredIntTest, WrapsLikeTwosComplementAtTheLimits) {
    ObscuredInt top = std::numeric_limits<int32_t>::max();
    // Overflow of a plain int32_t is undefined behaviour, so wrapping is a promise of the type
    // itself: 2147483647 plus one reads as -2147483648.
    ++top;
    EXPECT_EQ(top, std::numeric_limits<int32_t>::min());
    --top;
    EXPECT_EQ(top, std::numeric_limits<int32_t>::max());
    ObscuredInt bottom = std::numeric_limits<int32_t>::min();
    bottom -= 1;
    EXPECT_EQ(bottom, std::numeric_limits<int32_t>::max());
}

TEST(ObscuredIntTest, RandomArithmeticMatchesAPlainInt) {
    // The fixed seed repeats the same sequence of steps on each run, so a failing step number can
    // be reproduced.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int32_t> any(std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max());
    ObscuredInt obscured;
    uint32_t reference = 0;  // unsigned, so that wrapping is defined
    for (int i = 0; i < 20000; ++i) {
        // About a quarter of the operands span the whole int32_t range and force wrapping; the
        // others lie between -1000 and 1000.
        int32_t operand = random() % 4 == 0 ? any(random) : static_cast<int32_t>(random() % 2001) - 1000;
        switch (random() % 6) {
            case 0:
                obscured += operand;
                reference += static_cast<uint32_t>(operand);
                break;
            case 1:
                obscured -= operand;
                reference -= static_cast<uint32_t>(operand);
                break;
            case 2:
                // The factor lies between -4 and 4. Cast to unsigned, a negative factor still
                // gives the same low 32 bits as a signed product, so the reference stays
                // comparable.
                obscured *= operand % 5;
                reference *= static_cast<uint32_t>(operand % 5);
                break;
            case 3:
                ++obscured;
                ++reference;
                break;
            case 4:
                obscured--;
                --reference;
                break;
            case 5:
                obscured = ObscuredInt(operand);
                reference = static_cast<uint32_t>(operand);
                break;
        }
        ASSERT_EQ(obscured, static_cast<int32_t>(reference)) << "step " << i;
    }
}

TEST(ObscuredIntTest, MemoryNeverHoldsThePlainValue) {
    constexpr uint32_t VALUE = 0x12345678;
    for (int i = 0; i < 1000; ++i) {
        ObscuredInt value = static_cast<int32_t>(VALUE);
        ASSERT_FALSE(Contains(RawBytes(value), VALUE)) << "instance " << i;
        ObscuredInt copy = value;
        ASSERT_FALSE(Contains(RawBytes(copy), VALUE));
        ASSERT_EQ(copy, value);
        ASSERT_NE(RawBytes(copy), RawBytes(value)) << "a copy takes a key of its own";
    }
    ObscuredInt value = 5;
    const std::string before = RawBytes(value);
    // Writing the same number again means that only a new key can change the bytes.
    value = 5;
    EXPECT_NE(RawBytes(value), before) << "every write takes a new key";
}

TEST(ObscuredIntTest, MakesNoHeapAllocations) {
    ObscuredInt warmUp = 1;  // the per-thread generator is seeded on first use
    test::AllocationCounter counter;
    for (int i = 0; i < 1000; ++i) {
        ObscuredInt a = i;
        ObscuredInt b = a;
        b += warmUp;
        ++b;
        b = a;
        ObscuredBool flag = b == a;
        ASSERT_TRUE(flag);
    }
    EXPECT_EQ(counter.Count(), 0u);
}

TEST(ObscuredIntTest, WorksOnOtherThreads) {
    int32_t seen = 0;
    std::thread worker([&] {
        // This thread has not used its generator yet, so construction also exercises the first-use
        // path here.
        ObscuredInt value = 40;
        value += 2;
        seen = value;
    });
    // The join orders the worker's write to seen before the read below, which lets seen be an
    // ordinary int.
    worker.join();
    EXPECT_EQ(seen, 42);
}

TEST(ObscuredBoolTest, BehavesAsABool) {
    ObscuredBool flag;
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_TRUE(flag);
    EXPECT_TRUE(flag == true);
    EXPECT_FALSE(!flag);
    bool plain = flag;
    EXPECT_TRUE(plain);
    ObscuredBool copy = flag;
    EXPECT_TRUE(copy);
    copy = false;
    EXPECT_FALSE(copy);
    flag = copy;
    EXPECT_FALSE(flag.Value());
    EXPECT_TRUE(flag == copy);
    EXPECT_TRUE(flag || true);
    EXPECT_FALSE(flag && true);
    ObscuredBool fromInt = 1;
    EXPECT_TRUE(fromInt);
}

TEST(ObscuredBoolTest, MemoryNeverHoldsAFixedPattern) {
    const uint64_t plainTrue = 1;
    for (int i = 0; i < 200; ++i) {
        ObscuredBool a = true;
        ObscuredBool b = a;
        ASSERT_TRUE(a && b);
        // Two true values must differ in storage, otherwise one known byte pattern would give the
        // flag away.
        ASSERT_NE(RawBytes(a), RawBytes(b));
        ASSERT_NE(RawBytes(a), std::string(reinterpret_cast<const char*>(&plainTrue), 8));
        ObscuredBool c = false;
        ASSERT_NE(RawBytes(c), std::string(8, '\0'));
    }
}

}  // namespace
}  // namespace qv
