#pragma once
// The seam between the audio layer and a backend. A device pulls sound from
// the mixer: the SDL device from its audio callback, on SDL's audio thread;
// the null device on the main thread, in step with the frames. The audio
// system also tells its device about every voice it starts and stops, which
// is how the null device keeps its record of what played.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace qv {

enum class AudioEventKind : std::uint8_t {
    Start,   // a voice began (Play or PlayOneShot)
    Stop,    // a voice was stopped (Stop, a restart, or its source went inactive or was destroyed)
    Finish,  // a non-looping voice reached its end
    Steal,   // a voice was cut to make room for a newer one
};

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Start;
    std::shared_ptr<const AudioClip> clip;
    VoiceId voice = NO_VOICE;
    float volume = 1.0f;  // the voice's gain as sent to the mixer (0 when muted)
    bool loop = false;
    bool oneShot = false;
    int frame = 0;  // the world's frame count when it happened

    const std::string& ClipName() const {
        static const std::string none;
        return clip ? clip->name : none;
    }
};

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // Starts pulling from `mixer` (AudioMixer::Mix), typically at 44100 Hz
    // stereo; a device that gets another rate calls mixer.SetOutputSampleRate
    // before it starts. False (and logged) when it cannot; the audio system
    // then falls back to a null device, so the game runs on without sound.
    virtual bool Open(AudioMixer& mixer) = 0;
    // Stops pulling. Once it returns, Mix is never called again on the mixer
    // it was opened with (the SDL device closes its audio device here).
    virtual void Close() = 0;
    // Once a frame, on the main thread, with the frame's real duration. A
    // device that has no clock of its own (the null device) pulls here.
    virtual void Advance(float /*realSeconds*/) {}
    // Every voice event, on the main thread, in the order they happened.
    virtual void OnAudioEvent(const AudioEvent& /*event*/) {}
};

}  // namespace qv
