/*
 * Plays the game's effects and switches its music as scenes load. Each effect method ends in
 * PlayEffect, which drops the request when effects are off or when the same source has already
 * started in this frame, and otherwise hands it to PlaySource. Music bypasses that gate:
 * OnSceneLoaded, subscribed in Awake, and SetisBGM start and stop the tracks directly. Start reads
 * the saved switches into isSound and isbgm, which the later calls go by.
 */
#include "game/base/SoundManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/base/SoundSwitches.h"

namespace quelvar {
namespace {
// Build indices of the scenes the music follows.
constexpr int GAME_SCENE = 1;
constexpr int MAINMENU_SCENE = 2;
// The battle track draw: r from 1 to 5, the second track for r below 4.
constexpr int TRACK_DRAW_MIN = 1;
constexpr int TRACK_DRAW_END = 6;
constexpr int SECOND_TRACK_BELOW = 4;
// More than the effect sources a sound bank fills, so a frame's starts never allocate.
constexpr std::size_t EFFECTS_RESERVED = 64;
}  // namespace

void SoundManager::Awake() {
    startedThisFrame.reserve(EFFECTS_RESERVED);
    // A second subscription would overwrite sceneLoadedToken, and OnDestroy could then remove only
    // the newer one.
    if (subscribed) return;
    // The callback holds a checked handle instead of this, so a scene event that finds the manager
    // destroyed does nothing.
    qv::Ref<SoundManager> self(this);
    sceneLoadedToken = world().Scenes().sceneLoaded.Subscribe([self](int index) {
        if (SoundManager* manager = self.Get()) manager->OnSceneLoaded(index);
    });
    subscribed = true;
}

void SoundManager::OnDestroy() {
    if (!subscribed) return;
    world().Scenes().sceneLoaded.Unsubscribe(sceneLoadedToken);
    subscribed = false;
}

void SoundManager::Start() {
    isSound = SoundSwitches::GetIsSound() == 1;
    SetisBGM(SoundSwitches::GetIsBGM() == 1);
}

void SoundManager::SetisBGM(bool value) {
    if (value) {
        PlaySource(menuBGM, "menuBGM");
    } else {
        StopSource(menuBGM);
    }
    isbgm = value;
}

void SoundManager::OnSceneLoaded(int index) {
    if (index == MAINMENU_SCENE) {
        if (isbgm) {
            // SetisBGM, called from Start, may already have started the menu track, so it is not
            // started again while it plays. A missing source still goes to PlaySource, which logs
            // it.
            if (!menuBGM || !menuBGM->IsPlaying()) PlaySource(menuBGM, "menuBGM");
            StopSource(ingameBGM);
            StopSource(ingameBGM_1);
        } else {
            StopSource(ingameBGM);
            StopSource(ingameBGM_1);
            StopSource(menuBGM);
        }
        return;
    }
    // Other scenes leave the music as it is, and returning before the draw means they use up no
    // random number.
    if (index != GAME_SCENE) return;
    // Drawn with music off too: the switch must not shift the battle's draws.
    const int r = qv::Random::Range(TRACK_DRAW_MIN, TRACK_DRAW_END);
    if (isbgm) {
        StopSource(menuBGM);
        // Of the five equally likely draws, 1, 2 and 3 pick ingameBGM_1 while 4 and 5 pick
        // ingameBGM, a split of 60 to 40.
        if (r < SECOND_TRACK_BELOW) {
            PlaySource(ingameBGM_1, "ingameBGM_1");
        } else {
            PlaySource(ingameBGM, "ingameBGM");
        }
        PlayerCanonMute();
    } else {
        StopSource(ingameBGM);
        StopSource(menuBGM);
    }
}

// --- effects ---

void SoundManager::PlayAudioClick() {
    PlayEffect(btnClick, "btnClick");
}
void SoundManager::PlaySwicthView() {
    PlayEffect(swicthView, "swicthView");
}
void SoundManager::LargeExplosion() {
    PlayRandom(largeExpolosions, "largeExpolosions");
}
void SoundManager::SmallExplosion() {
    PlayRandom(smallExpolosions, "smallExpolosions");
}
void SoundManager::PlayHommingExplosion() {
    PlayEffect(hommingExplosion, "hommingExplosion");
}
void SoundManager::PlayHommingFly() {
    PlayEffect(hommingFly, "hommingFly");
}
void SoundManager::PlayExplosion() {
    PlayEffect(playerExplosion, "playerExplosion");
}
void SoundManager::PlayerHit() {
    PlayEffect(playerHit, "playerHit");
}
void SoundManager::PlayerLazerLine() {
    PlayEffect(playerLazerLine, "playerLazerLine");
}
void SoundManager::PlayerLazerNLine() {
    PlayEffect(playerLazerNLine, "playerLazerNLine");
}
void SoundManager::PlayerLazer() {
    PlayEffect(playerLazer, "playerLazer");
}
void SoundManager::PlayerGetItem() {
    PlayEffect(playeraGetItem, "playeraGetItem");
}
void SoundManager::PlayerElectric() {
    PlayEffect(playerElectric, "playerElectric");
}
void SoundManager::PlayerLazerTarget() {
    PlayEffect(playerLazerTarger, "playerLazerTarger");
}

void SoundManager::PlayerCanon(int index) {
    if (index < 0 || index >= static_cast<int>(playerCanons.size())) {
        qv::Log::Error("[SoundManager] No gun sound " + std::to_string(index) + " among " +
                       std::to_string(playerCanons.size()));
        return;
    }
    // Remembered even when effects are off, so PlayerCanonReplay knows the current gun once they
    // are switched on.
    tempIndex = index;
    PlayEffect(playerCanons[index], "playerCanons");
}

void SoundManager::PlayerCanonReplay() {
    // tempIndex only ever holds -1 or an index PlayerCanon accepted; the
    // bounds check covers an array that a template shortened since.
    if (tempIndex < 0 || tempIndex >= static_cast<int>(playerCanons.size())) return;
    PlayEffect(playerCanons[tempIndex], "playerCanons");
}

void SoundManager::PlayerStopSounds() {
    StopSource(playerLazerNLine);
}

void SoundManager::PlayerCanonMute() {
    for (const Source& canon : playerCanons) StopSource(canon);
    StopSource(playerLazerNLine);
}

int SoundManager::RandomExplosionIndex(int count) {
    if (count <= 0) return -1;
    return qv::Random::Range(0, count - 1);  // an empty range (count 1) gives 0
}

// Creates a child object to carry the source. The component belongs to that object, so the caller
// must not delete it. Nothing is played or stored in a field here; that is left to the caller.
qv::AudioSource* SoundManager::AddSource(std::string name, std::shared_ptr<const qv::AudioClip> clip,
                                         bool loop, float volume) {
    qv::GameObject* holder = world().CreateObject(std::move(name), &transform());
    auto* source = holder->AddComponent<qv::AudioSource>();
    source->SetClip(std::move(clip));
    source->SetLoop(loop);
    source->SetVolume(volume);
    return source;
}

// --- helpers ---

void SoundManager::PlayEffect(const Source& source, const char* field) {
    if (!isSound) return;
    // A missing source skips the frame check on purpose and reaches PlaySource, which logs the
    // field's name. With effects off the method has already returned, so nothing is logged or
    // recorded.
    if (const qv::AudioSource* playable = source.Get(); playable != nullptr && !FirstStartThisFrame(*playable)) return;
    PlaySource(source, field);
}

// Asking also records the start, so call it only when the sound will really be played. If a source
// is requested twice in frame 120, the first call answers true and the second false; the first
// request in frame 121 empties the list and answers true again. Clearing keeps the capacity
// reserved in Awake.
bool SoundManager::FirstStartThisFrame(const qv::AudioSource& source) {
    const int frame = world().Time().frameCount;
    if (frame != startedFrame) {
        startedThisFrame.clear();
        startedFrame = frame;
    }
    const qv::ObjectId id = source.Id();
    if (std::find(startedThisFrame.begin(), startedThisFrame.end(), id) != startedThisFrame.end()) return false;
    startedThisFrame.push_back(id);
    return true;
}

void SoundManager::PlayRandom(const std::vector<Source>& sources, const char* field) {
    // Drawn before PlayEffect looks at isSound, so switching effects off does not shift the random
    // sequence for the rest of the battle.
    const int index = RandomExplosionIndex(static_cast<int>(sources.size()));
    if (index < 0) {
        qv::Log::Error(std::string("[SoundManager] No sounds in ") + field);
        return;
    }
    PlayEffect(sources[index], field);
}

void SoundManager::PlaySource(const Source& source, const char* field) {
    qv::AudioSource* playable = source.Get();
    if (playable == nullptr) {
        qv::Log::Error(std::string("[SoundManager] No audio source for ") + field);
        return;
    }
    playable->Play();
}

// Silent when the source is missing, unlike PlaySource: scene changes stop tracks without asking
// whether they exist or play, and there is nothing to stop then.
void SoundManager::StopSource(const Source& source) {
    if (qv::AudioSource* playable = source.Get()) playable->Stop();
}

}  // namespace quelvar
