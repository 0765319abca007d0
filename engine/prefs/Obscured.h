#pragma once
// Tamper-resistant values for money-like numbers and flags: ObscuredInt and
// ObscuredBool behave as int32_t and bool, but never hold the plain value in
// memory, so a memory scanner looking for "1234 crystals" finds nothing.
//
// Each object keeps its value XOR-ed with a random key of its own, and takes
// a new key on every write and copy. Keys come from a per-thread xorshift
// generator seeded once from libsodium's randombytes_buf: a write costs a few
// instructions and no heap allocation. This is obfuscation, not security.
//
// Arithmetic wraps on overflow (as a two's-complement int32 does) instead of
// being undefined. Comparisons and everything else go through the implicit
// conversion to int32_t / bool.
#include <cstdint>

namespace qv {
namespace obscured_detail {

// 64 random bits from libsodium (called once per thread).
uint64_t SeedFromSystem();

// A non-zero random 32-bit key (xorshift64*).
inline uint32_t NextKey() noexcept {
    thread_local uint64_t state = SeedFromSystem();
    for (;;) {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        uint32_t key = static_cast<uint32_t>((state * 0x2545F4914F6CDD1Dull) >> 32);
        if (key != 0) return key;
    }
}

}  // namespace obscured_detail

class ObscuredInt {
public:
    ObscuredInt() noexcept { Store(0); }
    ObscuredInt(int32_t value) noexcept { Store(value); }  // NOLINT: implicit, like int32_t
    ObscuredInt(const ObscuredInt& other) noexcept { Store(other.Value()); }
    ObscuredInt& operator=(const ObscuredInt& other) noexcept {
        Store(other.Value());
        return *this;
    }
    ObscuredInt& operator=(int32_t value) noexcept {
        Store(value);
        return *this;
    }

    operator int32_t() const noexcept { return Value(); }  // NOLINT: implicit, like int32_t
    int32_t Value() const noexcept { return static_cast<int32_t>(scrambled ^ key); }

    ObscuredInt& operator+=(int32_t amount) noexcept { return Wrap(Bits() + static_cast<uint32_t>(amount)); }
    ObscuredInt& operator-=(int32_t amount) noexcept { return Wrap(Bits() - static_cast<uint32_t>(amount)); }
    ObscuredInt& operator*=(int32_t factor) noexcept { return Wrap(Bits() * static_cast<uint32_t>(factor)); }
    ObscuredInt& operator++() noexcept { return *this += 1; }
    ObscuredInt& operator--() noexcept { return *this -= 1; }
    ObscuredInt operator++(int) noexcept {
        ObscuredInt before(*this);
        ++*this;
        return before;
    }
    ObscuredInt operator--(int) noexcept {
        ObscuredInt before(*this);
        --*this;
        return before;
    }

private:
    uint32_t Bits() const noexcept { return scrambled ^ key; }
    ObscuredInt& Wrap(uint32_t bits) noexcept {
        Store(static_cast<int32_t>(bits));
        return *this;
    }
    void Store(int32_t value) noexcept {
        key = obscured_detail::NextKey();
        scrambled = static_cast<uint32_t>(value) ^ key;
    }

    uint32_t scrambled;
    uint32_t key;
};

class ObscuredBool {
public:
    ObscuredBool() noexcept { Store(false); }
    ObscuredBool(bool value) noexcept { Store(value); }  // NOLINT: implicit, like bool
    ObscuredBool(const ObscuredBool& other) noexcept { Store(other.Value()); }
    ObscuredBool& operator=(const ObscuredBool& other) noexcept {
        Store(other.Value());
        return *this;
    }
    ObscuredBool& operator=(bool value) noexcept {
        Store(value);
        return *this;
    }

    operator bool() const noexcept { return Value(); }  // NOLINT: implicit, like bool
    bool Value() const noexcept { return (scrambled ^ key) == TRUE_BITS; }

private:
    // true and false are held as two arbitrary 32-bit patterns, not 1 and 0.
    static constexpr uint32_t TRUE_BITS = 0x6D2B79F5u;
    static constexpr uint32_t FALSE_BITS = 0x1B873593u;

    void Store(bool value) noexcept {
        key = obscured_detail::NextKey();
        scrambled = (value ? TRUE_BITS : FALSE_BITS) ^ key;
    }

    uint32_t scrambled;
    uint32_t key;
};

}  // namespace qv
