#pragma once
// The render demo ("quelvar --demo render"): one busy portrait battle that
// shows everything the renderer and the mixer do at once — a scrolling
// background, enemies drifting down, a ship the finger drags, thousands of
// glowing bullets, particle explosions, a scrolling beam cut short by the
// first enemy it meets, text in all eight languages, and the battle music
// with the guns' sound. It is the visual check of the platform layer: every
// frame of it goes out in fewer than ten draw calls.
#include "engine/core/World.h"

namespace quelvar::content {

constexpr int RENDER_DEMO_BUILD_INDEX = 102;

struct RenderDemoNames {
    static constexpr const char* SCENE = "RenderDemo";
    static constexpr const char* CAMERA = "Main Camera";
    static constexpr const char* BACKGROUND = "Background";
    static constexpr const char* SHIP = "PlayerShip";
    static constexpr const char* EXHAUST = "Exhaust";
    static constexpr const char* ENEMY_PREFIX = "Enemy ";  // "Enemy 0" ...
    static constexpr const char* BULLETS = "Bullets";
    static constexpr const char* BEAM = "Beam";
    static constexpr const char* EXPLOSIONS = "Explosions";
    static constexpr const char* CAPTION = "Caption";
};

constexpr int RENDER_DEMO_ENEMIES = 8;
// The world shown: 19.2 units from bottom to top on any screen (10.8 across
// on a 9:16 phone).
constexpr float RENDER_DEMO_VIEW_HALF_HEIGHT = 9.6f;

// Paints the demo's pictures, makes its sounds (once per process) and
// registers the scene "RenderDemo".
void RegisterRenderDemoScene(qv::World& world);

}  // namespace quelvar::content
