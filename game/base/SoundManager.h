#pragma once
// Plays the game's music and sound effects. The manager lives in the boot
// scene for the whole run and holds one audio source per sound, each on a
// child object of its own (the sound bank or a template fills the fields).
//
// Two switches turn effects and music on and off; the game manager stores
// them and hands them over (SoundSwitches). Effects only play while isSound
// is set; stopping never depends on it, so a muted game never keeps a sound
// running that it could not silence. The menu has one track, the battle two,
// one of which is drawn at random when the battle scene has loaded.
//
// Random draws (the explosion index and the battle track) are taken from the
// game stream even when the sound they pick does not play, so that switching
// sound or music off never changes the course of a seeded battle.
//
// An effect starts at most once a frame: every source plays one clip and Play
// restarts it, so a second start in the same frame is heard as the first, yet
// in a busy battle (every enemy bullet on the ship starts "playerHit", every
// volley "hommingFly") each one would take a voice of the mixer and fade there.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "game/base/SingletonBehaviour.h"

namespace quelvar {

class SoundManager : public SingletonBehaviour<SoundManager> {
public:
    using Source = qv::Ref<qv::AudioSource>;

    // --- audio sources ---
    Source menuBGM;
    Source ingameBGM;
    Source ingameBGM_1;
    Source btnClick;
    Source swicthView;
    std::vector<Source> largeExpolosions;
    std::vector<Source> smallExpolosions;
    // One per gun sound index; the guns loop while a weapon fires.
    std::vector<Source> playerCanons;
    Source playerElectric;
    Source playerLazerTarger;
    Source playerLazerHit;
    Source playerLazer;
    Source playerLazerLine;
    Source playerLazerNLine;
    Source playerHit;
    Source playeraGetItem;
    Source hommingExplosion;
    Source hommingFly;
    Source playerExplosion;

    // --- state ---
    bool isSound = true;  // effects on
    int tempIndex = -1;   // the last gun sound index played; -1 before any

    bool isBGM() const { return isbgm; }
    // true plays the menu music, false stops it; then keeps the value.
    void SetisBGM(bool value);

    // --- effects (each plays only while isSound is set) ---
    void PlayAudioClick();
    void PlaySwicthView();
    void LargeExplosion();
    void SmallExplosion();
    void PlayHommingExplosion();
    void PlayHommingFly();
    void PlayExplosion();
    void PlayerHit();
    void PlayerLazerLine();
    void PlayerLazerNLine();
    void PlayerLazer();
    void PlayerGetItem();
    void PlayerElectric();
    void PlayerLazerTarget();
    // Plays the gun sound of that index and remembers the index for
    // PlayerCanonReplay (also while effects are off, so that switching them
    // on before a resume brings back the right gun). An index outside
    // playerCanons is logged and ignored.
    void PlayerCanon(int index);
    // The last gun sound again; nothing before the first PlayerCanon.
    void PlayerCanonReplay();
    // Stops the beam hum (playerLazerNLine).
    void PlayerStopSounds();
    // Does nothing: beam hits are heard through the beams' own sounds.
    void PlayerLazerHit() {}
    // Stops every gun sound and the beam hum, whether effects are on or not.
    void PlayerCanonMute();

    // The entry of an array of `count` explosion sounds to play: drawn from
    // 0 up to but not including count - 1, so the last of two or more is
    // never drawn; an array of one gives 0; an empty one -1 (no draw).
    static int RandomExplosionIndex(int count);

    // Adds a child object named `name` carrying an audio source with the
    // clip, loop switch and volume, and returns the source.
    qv::AudioSource* AddSource(std::string name, std::shared_ptr<const qv::AudioClip> clip, bool loop,
                               float volume = 1.0f);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(int index);
    void PlayEffect(const Source& source, const char* field);
    void PlayRandom(const std::vector<Source>& sources, const char* field);
    // False when the source already started an effect this frame (and notes it otherwise).
    bool FirstStartThisFrame(const qv::AudioSource& source);
    static void PlaySource(const Source& source, const char* field);
    static void StopSource(const Source& source);

    bool isbgm = false;
    bool subscribed = false;
    int startedFrame = -1;
    std::vector<qv::ObjectId> startedThisFrame;  // no longer than the list of sources
    qv::Event<int>::Token sceneLoadedToken = 0;
};

}  // namespace quelvar
