#pragma once
// The first set of pictures, drawn by code. Every picture is deterministic
// (fixed seeds), so tests and screenshots are stable. Palette: the player is
// cool blues and cyans, enemies warm reds and oranges, bullets bright with a
// glow so they read against the dark background.
#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace qv::procedural {

class ArtFactory {
public:
    // Square pictures; the player's ship points up the screen, enemies down it.
    static Image PlayerShip(int size = 128);
    static Image EnemyShip(int size = 128);
    // A vertical bolt, width × height.
    static Image PlayerBullet(int width = 24, int height = 64);
    // A hot round orb.
    static Image EnemyBullet(int size = 32);
    // One puff of fire for explosion particles.
    static Image ExplosionParticle(int size = 64);
    // Soft light, white by default so renderers can tint it.
    static Image Glow(int size = 64, Color color = Color::White());
    // Deep space that scrolls: tiles vertically (the row after the last is the first).
    static Image BackgroundStrip(int width = 512, int height = 1024);
};

}  // namespace qv::procedural
