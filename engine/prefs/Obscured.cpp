#include "engine/prefs/Obscured.h"

#include <sodium.h>

namespace qv::obscured_detail {

uint64_t SeedFromSystem() {
    if (sodium_init() < 0) return 0x9E3779B97F4A7C15ull;  // no system randomness: still scrambles
    uint64_t seed = 0;
    while (seed == 0) randombytes_buf(&seed, sizeof(seed));  // xorshift needs a non-zero state
    return seed;
}

}  // namespace qv::obscured_detail
