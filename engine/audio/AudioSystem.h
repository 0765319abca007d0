#pragma once
// The world's audio: owns the mixer and the device that pulls from it, and
// runs in FramePhase::Render. Each frame it
//   1. hands the frame's Play / Stop / PlayOneShot requests to the mixer, in
//      the order they were made, and tells the device (the null device records them);
//   2. lets the device advance (a null device mixes, or steps the voices
//      through, the frame's worth of sound);
//   3. collects the voices that ended and turns their sources' IsPlaying false.
// Without an attached device a built-in null device stands in, kept in step
// with the frames, so headless runs behave like real ones: clips end and
// voices are stolen on the same frames. Nobody listens to it, so it makes no
// samples (NullAudioDevice::Pacing::Clock); a test that wants to hear it sets
// it to Pacing::Frames.
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace qv {

class AudioSource;

class AudioSystem final : public FrameSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    void RunPhase(FramePhase phase) override;

    // Switches to `device` (opening it on the mixer) after closing the
    // current one; nullptr returns to the built-in null device. A device that
    // fails to open is logged and the null device is used. An attached device
    // must stay alive until it is detached or the world ends.
    void AttachDevice(IAudioDevice* device);
    IAudioDevice& Device() { return *device; }
    // The stand-in used while no other device is attached (headless runs
    // read its record of what played). It mixes nothing unless its pacing is set to Frames.
    NullAudioDevice& BuiltInDevice() { return builtInDevice; }
    AudioMixer& Mixer() { return mixer; }

    // A desktop window without focus keeps playing, quieter: ducking scales
    // the master volume by DUCKED_VOLUME until it is lifted, and leaves the
    // volume asked for intact.
    static constexpr float DUCKED_VOLUME = 0.25f;
    void SetMasterVolume(float volume) {
        masterVolume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
        volume = masterVolume;
        mixer.SetMasterVolume(ducked ? volume * DUCKED_VOLUME : volume);
    }
    float MasterVolume() const { return masterVolume; }
    void SetDucked(bool value) {
        ducked = value;
        SetMasterVolume(masterVolume);
    }
    bool Ducked() const { return ducked; }
    // Stops every voice of every source now.
    void StopAll();

private:
    friend class AudioSource;
    enum class RequestKind : std::uint8_t { Play, OneShot, Stop, Refresh };
    struct Request {
        RequestKind kind = RequestKind::Play;
        bool loop = false;
        ObjectId owner;
        std::shared_ptr<const AudioClip> clip;
        float scale = 1.0f;  // a one-shot's share of the source's volume
    };
    struct TrackedVoice {
        VoiceId voice = NO_VOICE;
        ObjectId owner;
        std::shared_ptr<const AudioClip> clip;
        float scale = 1.0f;
        float gain = 1.0f;
        bool loop = false;
        bool main = false;  // started by Play rather than PlayOneShot
    };

    void Enqueue(RequestKind kind, AudioSource& source, std::shared_ptr<const AudioClip> clip, float scale);
    // Whether the source by this id has voices sounding or asked for. By id,
    // not by pointer: an object a pool hands out again has a new id, and the
    // voices of its previous life are not its own.
    bool HasVoices(ObjectId owner) const;
    void Flush();
    void CollectEnded();
    void Start(const Request& request, AudioSource& source);
    // Stops the owner's voices (only the one Play started, if mainOnly).
    void StopVoices(ObjectId owner, bool mainOnly);
    void Report(AudioEventKind kind, const TrackedVoice& voice);
    static AudioSource* Resolve(ObjectId owner);

    World& world;
    float masterVolume = 1.0f;
    bool ducked = false;
    AudioMixer mixer;
    NullAudioDevice builtInDevice{NullAudioDevice::Pacing::Clock};
    IAudioDevice* device = nullptr;
    std::vector<Request> requests;
    std::vector<TrackedVoice> tracked;
};

}  // namespace qv
