#include "engine/particles/ParticleStore.h"

#include <cstring>

namespace qv {

void ParticleStore::SetCapacity(int value) {
    if (value < 0) value = 0;
    if (value == capacity) return;
    Truncate(value);
    Rewind();
    // Twice the capacity: room for the window to move on for `capacity`
    // births before the living move back.
    const auto room = static_cast<std::size_t>(value) * 2;
    for (auto* field : FloatColumns()) field->resize(room);
    color.resize(room);
    packed.resize(room);
    capacity = value;
}

void ParticleStore::MoveRun(int from, int to, int length) {
    if (length <= 0 || from == to) return;
    // Short runs a particle at a time: eleven small copies beat eleven calls.
    constexpr int RUN_BY_COLUMNS = 16;
    const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
    if (length >= RUN_BY_COLUMNS) {
        const auto n = static_cast<std::size_t>(length);
        for (auto* field : FloatColumns()) std::memmove(field->data() + t, field->data() + f, n * sizeof(float));
        std::memmove(color.data() + t, color.data() + f, n * sizeof(Color));
        std::memmove(packed.data() + t, packed.data() + f, n * sizeof(PackedColor));
        return;
    }
    for (int k = 0; k < length; ++k) {
        // Front to back: a run only ever moves toward the start.
        const std::size_t a = f + static_cast<std::size_t>(k), b = t + static_cast<std::size_t>(k);
        for (auto* field : FloatColumns()) (*field)[b] = (*field)[a];
        color[b] = color[a];
        packed[b] = packed[a];
    }
}

void ParticleStore::Rewind() {
    MoveRun(head, 0, count);
    head = 0;
}

void ParticleStore::DropExpired() {
    auto expired = [&](int place) { return age[place] >= lifetime[place]; };
    // The oldest die first: a dead run at the front is left behind by moving the start.
    while (count > 0 && expired(head)) ++head, --count;
    if (count == 0) {
        Clear();
        return;
    }
    int i = 0;
    while (i < count && !expired(head + i)) ++i;
    int kept = i;
    while (i < count) {
        while (i < count && expired(head + i)) ++i;
        const int from = i;
        while (i < count && !expired(head + i)) ++i;
        MoveRun(head + from, head + kept, i - from);
        kept += i - from;
    }
    count = kept;
}

}  // namespace qv
