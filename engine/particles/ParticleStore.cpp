#include "engine/particles/ParticleStore.h"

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

}  // namespace qv
