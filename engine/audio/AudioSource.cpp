/*
 * Turns calls on a sound source into requests for the world's AudioSystem, which carries them out
 * when it next flushes. The playing flag changes at once, and the system corrects it later if the
 * mixer refuses the voice or the voice ends. Volume, loop and mute are stored here, and a change
 * queues a refresh only if the source has voices.
 */
#include "engine/audio/AudioSource.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qv {

bool AudioSource::CanPlay(const char* what, const AudioClip* sound) const {
    if (IsDestroyed() || !IsActiveAndEnabled()) {
        Log::Error(std::string("[Audio] ") + what + " on the inactive audio source of \"" + gameObject().Name() +
                   "\" ignored");
        return false;
    }
    if (sound == nullptr) {
        Log::Error(std::string("[Audio] ") + what + " without a clip on \"" + gameObject().Name() + "\" ignored");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("Play", clip.get())) return;
    playing = true;
    // The request holds its own reference to the clip, so a SetClip later in the frame does not
    // alter what starts.
    world().System<AudioSystem>().Enqueue(AudioSystem::RequestKind::Play, *this, clip, 1.0f);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!CanPlay("PlayOneShot", oneShot.get())) return;
    world().System<AudioSystem>().Enqueue(AudioSystem::RequestKind::OneShot, *this, std::move(oneShot),
                                          volumeScale < 0.0f ? 0.0f : volumeScale);
}

void AudioSource::Stop() {
    playing = false;
    // Nothing requested or sounding (the usual case for a pooled object going
    // back to its pool): no work for the system.
    AudioSystem* system = world().FindSystem<AudioSystem>();
    // HasVoices also counts queued plays, so a Stop in the same frame as its Play still gets
    // through.
    if (system != nullptr && system->HasVoices(Id())) system->Enqueue(AudioSystem::RequestKind::Stop, *this, nullptr, 1.0f);
}

// The request carries no new values for volume or mute; the system reads them from the source when
// it flushes.
void AudioSource::RequestRefresh() {
    AudioSystem* system = world().FindSystem<AudioSystem>();
    if (system != nullptr && system->HasVoices(Id())) system->Enqueue(AudioSystem::RequestKind::Refresh, *this, nullptr, 1.0f);
}

void AudioSource::SetVolume(float value) {
    value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    // Comparing after the clamp means that asking for 3 while at 1 queues nothing.
    if (value == volume) return;
    volume = value;
    RequestRefresh();
}

void AudioSource::SetLoop(bool value) {
    if (value == loop) return;
    loop = value;
    RequestRefresh();
}

void AudioSource::SetMute(bool value) {
    if (value == mute) return;
    mute = value;
    RequestRefresh();
}

void AudioSource::EngineOnDisable() { Stop(); }
void AudioSource::EngineOnDestroy() { Stop(); }

}  // namespace qv
