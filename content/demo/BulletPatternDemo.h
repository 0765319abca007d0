#pragma once
// The bullet-pattern gallery ("quelvar --demo bullets"): every pattern kind
// in a cell of its own, firing its volley from the cell's centre through the
// pool "BulletEnemy" with one of the bullet pictures "EB_n", then again every
// few seconds. A small ship at the bottom right is the target of the homing
// cell. It is the picture book of engine/bullets: the kinds' shapes and the
// sprites side by side, over the battle background.
#include "engine/core/World.h"

namespace quelvar::content {

struct BulletPatternDemoNames {
    static constexpr const char* SCENE = "BulletPatterns";
    static constexpr const char* POOL = "BulletEnemy";
    static constexpr const char* CELL_PREFIX = "Pattern ";  // "Pattern NWay" ...
    static constexpr const char* TARGET = "Player";
};

constexpr int BULLET_PATTERN_DEMO_BUILD_INDEX = 104;
// Seconds between two rounds of volleys.
constexpr float BULLET_PATTERN_DEMO_PERIOD = 2.5f;

// Paints what the gallery shows (once per process) and registers its scene.
void RegisterBulletPatternDemoScene(qv::World& world);

}  // namespace quelvar::content
