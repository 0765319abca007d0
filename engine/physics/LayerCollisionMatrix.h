#pragma once
// Which object layers see which: one 32-bit mask per layer. The matrix is kept
// symmetric, so a pair is tested whenever either side's mask names the other.
#include <cstdint>

namespace qv {

constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;
constexpr int LAYER_COUNT = 32;

class LayerCollisionMatrix {
public:
    LayerCollisionMatrix() { Reset(); }
    bool Collides(int a, int b) const { return (masks[Clamp(a)] >> Clamp(b)) & 1u; }
    void SetCollides(int a, int b, bool collide) {
        a = Clamp(a);
        b = Clamp(b);
        if (collide) {
            masks[a] |= 1u << b;
            masks[b] |= 1u << a;
        } else {
            masks[a] &= ~(1u << b);
            masks[b] &= ~(1u << a);
        }
    }
    // The layers that `layer` sees.
    std::uint32_t MaskOf(int layer) const { return masks[Clamp(layer)]; }
    void Reset() {
        for (auto& m : masks) m = ALL_LAYERS;
    }

private:
    static int Clamp(int layer) { return layer < 0 ? 0 : (layer >= LAYER_COUNT ? LAYER_COUNT - 1 : layer); }
    std::uint32_t masks[LAYER_COUNT];
};

}  // namespace qv
