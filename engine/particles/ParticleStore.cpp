#include "engine/particles/ParticleStore.h"

#include <cstring>

namespace qv {

void ParticleStore::SetCapacity(int value) {
    if (value < 0) value = 0;
    if (value == capacity) return;
    const auto n = static_cast<std::size_t>(value);
    for (auto* field : {&x, &y, &vx, &vy, &age, &lifetime, &size, &rotation, &spin}) field->resize(n);
    color.resize(n);
    capacity = value;
    Truncate(value);
}

void ParticleStore::DropExpired() {
    // Shorter runs are moved a particle at a time: ten small copies beat ten calls.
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
            const auto bytes = static_cast<std::size_t>(length) * sizeof(float);
            for (auto* field : {&x, &y, &vx, &vy, &age, &lifetime, &size, &rotation, &spin})
                std::memmove(field->data() + kept, field->data() + from, bytes);
            std::memmove(color.data() + kept, color.data() + from, static_cast<std::size_t>(length) * sizeof(Color));
        } else {
            for (int k = 0; k < length; ++k) Move(from + k, kept + k);
        }
        kept += length;
    }
    count = kept;
}

}  // namespace qv
