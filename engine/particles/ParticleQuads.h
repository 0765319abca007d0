#pragma once
// The sprite quads of a system's particles, written straight into a draw
// list's vertices: one quad (4 vertices: bottom-left, bottom-right,
// top-right, top-left) per drawn particle, oldest first, with the corners
// DrawList::AddSprite gives a sprite of the particle's size at its place and
// rotation — the same arithmetic, so the same bits.
//
// Four vertices a particle are most of a heavy frame's drawing: the corners
// are worked out two at a time in vector registers and stored as position
// and uv together (16 bytes) plus the colour.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/particles/Particle.h"
#include "engine/render/DrawList.h"

namespace qv {

// What every quad of one system shares: the sprite's pivot (a fraction of
// its size, origin bottom-left), height per width, and texture rectangle.
struct ParticleQuadShape {
    Vector2 pivot{0.5f, 0.5f};
    float aspect = 1;
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
};

// Writes a quad for each particle with a size (drawn.shown of them) from
// `out` on; returns how many it wrote.
std::uint32_t WriteParticleQuads(const ParticleColumns& drawn, const ParticleQuadShape& shape, DrawVertex* out);

}  // namespace qv
