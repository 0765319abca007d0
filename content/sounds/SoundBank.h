#pragma once
// The game's sound bank: every clip the sound manager plays, synthesised
// (deterministically: the same samples on every run) or read back from the
// generated-asset cache, registered under its resource path, and handed to a
// sound manager as one audio source per sound on child objects of the manager.
//
// Start-up makes only the start screen's effects (the click, the view
// switch) before the first frame; everything else is made on a worker thread,
// the menu music first. The clips arrive like this:
//   frame 0     the sources exist; those without their clip hold silence
//               (so the manager can start one and ask whether it plays)
//   frame k     the first frame that finds the music handed over (k depends
//               on the machine: only the sound waits, no game state does);
//               its source starts it at volume 0 if it was playing ...
//   frame k+1   ... and raises it to its volume (the mixer fades it in)
//   a scene beyond the menus loads: the rest is collected, waiting for the
//               worker if it is not done, and the sources get their clips
//               (one the manager has just started starts its clip, faded in)
// Entries() and Find() collect the whole bank too (waiting for the worker).
// A run that ends early stops the worker after the clip it is making.
//
//   SoundBank::RegisterAll();            // once, with the other assets
//   SoundBank::Equip(*soundManager);     // when the boot scene builds it
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/base/SoundManager.h"

namespace quelvar::content {

class SoundBank {
public:
    static constexpr int LARGE_EXPLOSIONS = 3;
    static constexpr int SMALL_EXPLOSIONS = 3;
    static constexpr int GUN_SOUNDS = 6;

    // Resource paths.
    static constexpr const char* MENU_MUSIC = "Music/Hangar";
    static constexpr const char* BATTLE_MUSIC = "Music/Interceptor";    // ingameBGM
    static constexpr const char* BATTLE_MUSIC_2 = "Music/Dreadnought";  // ingameBGM_1
    static constexpr const char* CLICK = "Sound/Click";
    static constexpr const char* SWITCH_VIEW = "Sound/SwitchView";
    static constexpr std::array<const char*, LARGE_EXPLOSIONS> LARGE_EXPLOSION = {
        "Sound/ExplosionLarge1", "Sound/ExplosionLarge2", "Sound/ExplosionLarge3"};
    static constexpr std::array<const char*, SMALL_EXPLOSIONS> SMALL_EXPLOSION = {
        "Sound/ExplosionSmall1", "Sound/ExplosionSmall2", "Sound/ExplosionSmall3"};
    static constexpr std::array<const char*, GUN_SOUNDS> CANON = {
        "Sound/Canon0", "Sound/Canon1", "Sound/Canon2", "Sound/Canon3", "Sound/Canon4", "Sound/Canon5"};
    static constexpr const char* ELECTRIC = "Sound/Electric";
    static constexpr const char* LAZER_TARGET = "Sound/LazerTarget";
    static constexpr const char* LAZER_HIT = "Sound/LazerHit";
    static constexpr const char* LAZER = "Sound/Lazer";
    static constexpr const char* LAZER_LINE = "Sound/LazerLine";
    static constexpr const char* LAZER_NLINE = "Sound/LazerNLine";
    static constexpr const char* PLAYER_HIT = "Sound/PlayerHit";
    static constexpr const char* GET_ITEM = "Sound/GetItem";
    static constexpr const char* HOMMING_EXPLOSION = "Sound/HommingExplosion";
    static constexpr const char* HOMMING_FLY = "Sound/HommingFly";
    static constexpr const char* PLAYER_EXPLOSION = "Sound/PlayerExplosion";

    // One clip of the bank and how the manager's source plays it.
    struct Entry {
        std::string path;
        std::shared_ptr<qv::AudioClip> clip;
        bool loop = false;
        float volume = 1.0f;
    };

    // How far the worker is: clips made of those it has to make.
    struct Progress {
        int made = 0;
        int total = 0;
    };
    static Progress WorkerProgress();

    // Every clip (collecting the worker's), kept for the run.
    static const std::vector<Entry>& Entries();
    // The entry at that path; null when the bank has none.
    static const Entry* Find(const std::string& path);
    // Registers every clip made so far under its path (again, if the registry was cleared).
    static void RegisterAll();
    // Forgets the bank (after its worker is done): the next use starts afresh. For tests.
    static void Reset();
    // Gives the manager one audio source per sound, each on a child object
    // named after its field, and fills the manager's fields with them.
    static void Equip(SoundManager& manager);
};

}  // namespace quelvar::content
