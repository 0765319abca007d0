#pragma once
// Live particles, one array per attribute: the step walks each attribute in
// order, oldest first (the order they are drawn in). Arrays are sized once
// for the capacity, so a running system never allocates.
//
// The live particles are a window into arrays twice the capacity: the
// oldest, which die first, leave by moving the window's start, and the
// newest join at its end; only when the end reaches the arrays' end are the
// living moved back to the start (at most once per `capacity` births, so
// about one move per birth). Particles that die out of order (lifetimes
// vary) are dropped by moving the later ones down.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PackedColor.h"

namespace qv {

class ParticleStore {
public:
    // Pointers to particle 0 (the oldest) of each column, valid until the
    // next PushUpTo, DropExpired or SetCapacity.
    template <typename F, typename C, typename P>
    struct ColumnsOf {
        // Positions and velocities are in the system's simulation space.
        F *x, *y, *vx, *vy;
        F *age, *lifetime;
        F *size, *rotation, *spin;  // start size; degrees; degrees per second
        C* color;                   // start colour
        P* packed;                  // the start colour as drawn (packed once, at birth)
    };
    using Columns = ColumnsOf<float, Color, PackedColor>;
    using ConstColumns = ColumnsOf<const float, const Color, const PackedColor>;

    int Count() const { return count; }
    int Capacity() const { return capacity; }
    // Keeps the oldest live particles that fit.
    void SetCapacity(int value);
    // Up to `wanted` fresh particles at once (as many as fit): returns how
    // many, the first at index `first`. The columns hold still while they
    // are filled in.
    int PushUpTo(int wanted, int& first) {
        const int n = wanted < capacity - count ? wanted : capacity - count;
        if (n <= 0) return 0;
        if (head + count + n > Room()) Rewind();
        first = count;
        count += n;
        return n;
    }
    void Clear() { count = 0, head = 0, hiddenBirths = 0, turnedBirths = 0; }
    void Truncate(int value) {
        count = value < count ? value : count;
        if (count == 0) Clear();
    }
    // Drops every particle whose age has reached its lifetime, the rest kept
    // in order. Told how many have (`expiredCount`), it stops looking once it
    // has found them all.
    void DropExpired(int expiredCount);

    // What the drawing may skip: births since the store was last empty that
    // were born hidden (no size or no alpha) or turned (a rotation or a
    // spin). While there were none, none of the living is.
    void NoteBirth(bool hidden, bool turned) {
        hiddenBirths += hidden ? 1 : 0;
        turnedBirths += turned ? 1 : 0;
    }
    bool MayHoldHidden() const { return hiddenBirths > 0; }
    bool MayHoldTurned() const { return turnedBirths > 0; }

    Columns Live() { return At<Columns>(*this, head); }
    ConstColumns Live() const { return At<ConstColumns>(*this, head); }

private:
    template <typename Out, typename Store>
    static Out At(Store& s, int first) {
        const auto k = static_cast<std::size_t>(first);
        return {s.x.data() + k,     s.y.data() + k,        s.vx.data() + k,   s.vy.data() + k,
                s.age.data() + k,   s.lifetime.data() + k, s.size.data() + k, s.rotation.data() + k,
                s.spin.data() + k,  s.color.data() + k,    s.packed.data() + k};
    }
    int Room() const { return static_cast<int>(x.size()); }
    // Moves `length` particles from place `from` to place `to` of the arrays (either order).
    void MoveRun(int from, int to, int length);
    // Moves the living back to the arrays' start.
    void Rewind();
    std::array<std::vector<float>*, 9> FloatColumns() {
        return {&x, &y, &vx, &vy, &age, &lifetime, &size, &rotation, &spin};
    }

    // The count first: drawing asks for it of every system every frame.
    int count = 0;
    int capacity = 0;
    int head = 0;  // the arrays' place of particle 0
    int hiddenBirths = 0, turnedBirths = 0;
    std::vector<float> x, y, vx, vy, age, lifetime, size, rotation, spin;
    std::vector<Color> color;
    std::vector<PackedColor> packed;
};

}  // namespace qv
