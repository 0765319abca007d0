#pragma once
// A playable sound on a game object: one clip with a volume, a loop switch
// and a mute switch, plus any number of fire-and-forget one-shots. Play, Stop
// and PlayOneShot are requests: the world's AudioSystem hands them to the
// mixer in the frame's render phase, so IsPlaying answers at once with what
// was asked and later turns false when the clip ends or is cut. A source whose
// object goes inactive or is destroyed, or that is disabled, falls silent.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace qv {

class AudioSystem;

class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }
    // The clip the next Play starts; a playing voice keeps its clip.
    void SetClip(std::shared_ptr<const AudioClip> value) { clip = std::move(value); }
    float Volume() const { return volume; }
    void SetVolume(float value);  // clamped to [0, 1]; playing voices follow
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    // A muted source keeps playing, silently (so unmuting resumes in time).
    bool Mute() const { return mute; }
    void SetMute(bool value);

    // Starts the clip from its beginning (again, if it was playing). Logged
    // and ignored on an inactive source or without a clip.
    void Play();
    // Stops the clip and the source's one-shots.
    void Stop();
    // The clip started by Play is playing (one-shots do not count).
    bool IsPlaying() const { return playing; }
    // Plays `oneShot` once at volume × volumeScale, alongside whatever else
    // the source plays; it does not touch the source's own clip.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);

protected:
    void EngineOnDisable() override;
    void EngineOnDestroy() override;

private:
    friend class AudioSystem;
    float Gain() const { return mute ? 0.0f : volume; }
    bool CanPlay(const char* what, const AudioClip* sound) const;
    void RequestRefresh();

    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playing = false;
    // Kept by the audio system: the voice Play started.
    VoiceId mainVoice = NO_VOICE;
};

}  // namespace qv
