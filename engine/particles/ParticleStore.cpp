#include "engine/particles/ParticleStore.h"

#include <cstring>

namespace qv {

void ParticleStore::SetCapacity(int value) {
    if (value < 0) value = 0;
    if (value == capacity) return;
    const auto n = static_cast<std::size_t>(value);
    for (auto* field : FloatColumns()) field->resize(n);
    color.resize(n);
    packed.resize(n);
    capacity = value;
    Truncate(value);
}

void ParticleStore::DropExpired() {
    // Shorter runs are moved a particle at a time: eleven small copies beat eleven calls.
    constexpr int RUN_BY_COLUMNS = 16;
    auto expired = [&](int i) { return age[i] >= lifetime[i]; };
    int i = 0;
    while (i < count && !expired(i)) ++i;
    int kept = i;
    while (i < count) {
        while (i < count && expired(i)) ++i;
        const int from = i;
        while (i < count && !expired(i)) ++i;
        const int length = i - from;
        if (length >= RUN_BY_COLUMNS) {
            const auto n = static_cast<std::size_t>(length);
            for (auto* field : FloatColumns()) std::memmove(field->data() + kept, field->data() + from, n * sizeof(float));
            std::memmove(color.data() + kept, color.data() + from, n * sizeof(Color));
            std::memmove(packed.data() + kept, packed.data() + from, n * sizeof(PackedColor));
        } else {
            for (int k = 0; k < length; ++k) Move(from + k, kept + k);
        }
        kept += length;
    }
    count = kept;
}

}  // namespace qv
