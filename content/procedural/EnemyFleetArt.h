#pragma once
// The enemy fleet, drawn by code: ten ship classes from a one-gun fighter to
// a six-gun flagship, each with its own outline, so a player tells them apart
// at a glance (small arrow, pincer, delta, ray, hammerhead, fortress, pods,
// ring, wedge, crown), and a size that grows with the class. Enemies point
// down the screen; every class keeps the fleet's warm palette (reds, oranges,
// ambers, magentas) so they never pass for the player's blue ships. The gun
// turrets come in three weights; their barrel points down, the side that
// turns toward the player.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace qv::procedural {

class EnemyFleetArt {
public:
    static constexpr int CLASS_COUNT = 10;

    // Picture size in pixels of class n (1..10).
    static int ShipSize(int n);
    // Gun mount points of class n in picture units ((-1, -1) top-left,
    // (1, 1) bottom-right), in mount order.
    static std::vector<Vector2> Mounts(int n);
    static Image Ship(int n);
    // weight 0: light, 1: medium, 2: heavy.
    static Image Turret(int weight);
    static int TurretSize(int weight);
};

}  // namespace qv::procedural
