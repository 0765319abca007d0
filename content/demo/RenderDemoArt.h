#pragma once
// The render demo's pictures and sounds. Every sprite that moves sits in one
// atlas, so the whole scene goes out in a handful of draw calls; the scrolling
// background and the beam (whose texture repeats along it) are textures of
// their own. Pictures come from the procedural first set, painted once per
// process and registered again whenever the texture registry was cleared.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace quelvar::content::render_demo {

struct DemoArt {
    static constexpr const char* ATLAS = "RenderDemo";
    static constexpr const char* ATLAS_TEXTURE = "RenderDemo/Atlas";
    static constexpr const char* BACKGROUND_TEXTURE = "RenderDemo/Background";
    static constexpr const char* BEAM_TEXTURE = "RenderDemo/Beam";
    // Sprites of the atlas.
    static constexpr const char* PLAYER_SHIP = "RenderDemo/PlayerShip";
    static constexpr const char* ENEMY_SHIP = "RenderDemo/EnemyShip";
    static constexpr const char* PLAYER_BOLT = "RenderDemo/PlayerBolt";
    static constexpr const char* ENEMY_ORB = "RenderDemo/EnemyOrb";
    static constexpr const char* EXPLOSION = "RenderDemo/Explosion";
    static constexpr const char* GLOW = "RenderDemo/Glow";
    static constexpr const char* PANEL = "RenderDemo/Panel";  // plain white, tinted where used
};

struct DemoSounds {
    std::shared_ptr<const qv::AudioClip> music;
    std::shared_ptr<const qv::AudioClip> shot;
    std::shared_ptr<const qv::AudioClip> explosion;
};

// Makes sure the atlas, the background and the beam texture are registered.
void RegisterDemoArt();
// The synthesised clips, made on first use and kept for the process.
const DemoSounds& Sounds();

}  // namespace quelvar::content::render_demo
