#pragma once
// The software mixer: up to MAX_VOICES clips sound at once, each with its own
// gain, summed, scaled by the master volume and clamped to [-1, 1].
//
// Two threads meet here. The main thread starts and stops voices (Play, Stop,
// SetGain, ...) and collects the ones that ended (PopEnded); the audio thread
// calls Mix from the device's callback. They share nothing but two lock-free
// queues and a few atomics: Play never blocks and Mix never allocates, locks
// or frees. The main thread holds each playing clip until the audio thread has
// reported its voice ended, so a clip's samples never vanish under the mixer.
//
// A voice that must start when all voices are busy takes the place of the
// oldest one (preferring one that is already fading out). Stop and gain
// changes ramp over FADE_SECONDS so that they do not click.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SpscRing.h"

namespace qv {

// Names one voice for its whole life; never reused within a mixer's lifetime
// for practical purposes (a slot's generation must wrap 16 million times).
using VoiceId = std::uint32_t;
constexpr VoiceId NO_VOICE = 0;

enum class VoiceEndReason : std::uint8_t {
    Finished,  // a non-looping clip reached its end
    Stopped,   // Stop or StopAll, after its fade
    Stolen,    // cut to make room for a newer voice
};

struct VoiceEnd {
    VoiceId voice = NO_VOICE;
    VoiceEndReason reason = VoiceEndReason::Finished;
};

class AudioMixer {
public:
    static constexpr int MAX_VOICES = 32;
    // Voices the main thread may have started and not yet seen end.
    static constexpr int MAX_LIVE_VOICES = 256;
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;
    static constexpr float FADE_SECONDS = 0.004f;

    explicit AudioMixer(int outputSampleRate = DEFAULT_SAMPLE_RATE);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // ---------------- main thread ----------------
    // Starts a voice; gain is clamped to [0, 1]. NO_VOICE (logged) for a
    // missing or unplayable clip, or when MAX_LIVE_VOICES are still live
    // (the audio thread has stopped pulling).
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float gain = 1.0f, bool loop = false);
    // These ignore a voice that has already been reported ended.
    void Stop(VoiceId voice);
    void SetGain(VoiceId voice, float gain);
    void SetLoop(VoiceId voice, bool loop);
    void StopAll();
    void SetMasterVolume(float volume);  // clamped to [0, 1]; takes effect on the next Mix
    float MasterVolume() const { return masterVolume.load(std::memory_order_relaxed); }
    // The next voice the audio thread reported ended; releases its clip.
    bool PopEnded(VoiceEnd& out);
    // Started and not yet collected through PopEnded.
    bool IsLive(VoiceId voice) const;
    int LiveVoices() const { return MAX_LIVE_VOICES - freeCount; }
    // The rate Mix produces; set by a device before it starts pulling.
    void SetOutputSampleRate(int rate);
    int OutputSampleRate() const { return outputRate.load(std::memory_order_relaxed); }

    // ---------------- audio thread ----------------
    // Fills `out` with `frames` interleaved frames of `channels` channels
    // (mono gets both sides averaged; past the second, channels stay silent).
    void Mix(float* out, int frames, int channels);
    // Moves every voice on by `frames` output frames exactly as Mix would,
    // but makes no samples: voices fade, loop, end and are stolen at the same
    // output frame, so what the main thread sees (PopEnded, SoundingVoices)
    // is the same. For devices nobody listens to.
    void Advance(int frames);
    // Voices sounding after the last Mix (any thread; a snapshot).
    int SoundingVoices() const { return sounding.load(std::memory_order_relaxed); }

private:
    enum class CommandKind : std::uint8_t { Play, Stop, StopAll, Gain, Loop };
    struct Command {
        CommandKind kind = CommandKind::Stop;
        bool loop = false;
        VoiceId voice = NO_VOICE;
        const float* samples = nullptr;
        int frames = 0;
        int channels = 1;
        int sampleRate = DEFAULT_SAMPLE_RATE;
        float gain = 1.0f;
    };
    // Audio-thread state of one sounding voice.
    struct Voice {
        VoiceId id = NO_VOICE;
        const float* samples = nullptr;
        int frames = 0;
        int channels = 1;
        double position = 0;  // in clip frames
        double step = 1;      // clip frames per output frame
        float gain = 1.0f;
        float targetGain = 1.0f;
        bool loop = false;
        bool stopping = false;
        std::uint64_t order = 0;  // start order, for stealing the oldest
    };
    // Main-thread record of a live voice.
    struct LiveSlot {
        std::shared_ptr<const AudioClip> clip;
        std::uint32_t generation = 0;
        bool live = false;
    };

    void Send(const Command& command);
    void ApplyCommands();
    void StartVoice(const Command& command);
    Voice* FindVoice(VoiceId id);
    void EndVoice(Voice& voice, VoiceEndReason reason);
    // False once the voice has ended.
    bool MixVoice(Voice& voice, float* out, int frames, int channels, float fadeStep);
    bool AdvanceVoice(Voice& voice, int frames, float fadeStep);
    // One output frame's gain ramp; false when a stopping voice has faded out (and ended).
    bool RampGain(Voice& voice, float fadeStep);
    // One output frame's step through the clip; false when it has run out (and ended).
    bool StepPosition(Voice& voice);
    float FadeStep() const;

    // main thread
    std::array<LiveSlot, MAX_LIVE_VOICES> liveSlots{};
    std::array<std::uint16_t, MAX_LIVE_VOICES> freeSlots{};
    int freeCount = 0;
    bool queueFullLogged = false;

    // audio thread
    std::array<Voice, MAX_VOICES> voices{};
    std::uint64_t nextOrder = 1;

    // shared
    SpscRing<Command, 1024> commands;
    SpscRing<VoiceEnd, 512> ended;  // more than MAX_LIVE_VOICES: it can never fill
    std::atomic<float> masterVolume{1.0f};
    std::atomic<int> outputRate{DEFAULT_SAMPLE_RATE};
    std::atomic<int> sounding{0};
};

}  // namespace qv
