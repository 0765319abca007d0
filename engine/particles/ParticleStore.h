#pragma once
// Live particles, one array per attribute: the step walks each attribute in
// order, and a dead particle is dropped by moving the later ones down, which
// keeps the oldest first (the order they are drawn in). Arrays are sized to
// the capacity once, so a running system never allocates.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PackedColor.h"

namespace qv {

class ParticleStore {
public:
    int Count() const { return count; }
    int Capacity() const { return capacity; }
    // Keeps the oldest live particles that fit.
    void SetCapacity(int value);
    // The index of a fresh particle, or -1 when the store is full.
    int Push() { return count < capacity ? count++ : -1; }
    void Clear() { count = 0; }
    void Truncate(int value) { count = value < count ? value : count; }
    // Drops every particle whose age has reached its lifetime, the rest kept
    // in order. Runs of kept particles move down a column at a time: the
    // expired are mostly the oldest, at the front, so a step moves one run.
    void DropExpired();
    void Move(int from, int to) {
        x[to] = x[from];
        y[to] = y[from];
        vx[to] = vx[from];
        vy[to] = vy[from];
        age[to] = age[from];
        lifetime[to] = lifetime[from];
        size[to] = size[from];
        rotation[to] = rotation[from];
        spin[to] = spin[from];
        color[to] = color[from];
        packed[to] = packed[from];
    }

    // Positions and velocities are in the system's simulation space.
    std::vector<float> x, y, vx, vy;
    std::vector<float> age, lifetime;
    std::vector<float> size, rotation, spin;  // start size; degrees; degrees per second
    std::vector<Color> color;                 // start colour
    std::vector<PackedColor> packed;          // the start colour as drawn (packed once, at birth)

private:
    std::array<std::vector<float>*, 9> FloatColumns() {
        return {&x, &y, &vx, &vy, &age, &lifetime, &size, &rotation, &spin};
    }
    int count = 0;
    int capacity = 0;
};

}  // namespace qv
