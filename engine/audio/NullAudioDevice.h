#pragma once
// The device of headless runs: no sound card, but the same mixer. It keeps a
// record of every voice the engine started and stopped (tests read it through
// Played()), and it pulls mixed sound either in step with the frames, so that
// clips end on time and IsPlaying turns false as it would with a real device,
// or only when asked (Pull), so a test can inspect the mixed samples. Kept in
// step with the frames without being listened to (Clock), it moves the voices
// on as the mixer would and makes no samples: the world's stand-in device does
// that, since mixing 32 voices every frame is a large share of a busy headless
// frame that nobody hears.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace qv {

class NullAudioDevice final : public IAudioDevice {
public:
    enum class Pacing {
        Frames,  // Advance mixes as much sound as the frame lasted
        Manual,  // nothing is mixed until Pull
        Clock,   // Advance moves the voices on as far as the frame lasted; no samples
    };
    static constexpr std::size_t DEFAULT_RECORD_LIMIT = 4096;
    static constexpr int OUTPUT_CHANNELS = 2;

    explicit NullAudioDevice(Pacing pacing = Pacing::Frames, std::size_t recordLimit = DEFAULT_RECORD_LIMIT);

    bool Open(AudioMixer& mixer) override;
    void Close() override;
    void Advance(float realSeconds) override;
    void OnAudioEvent(const AudioEvent& event) override;

    bool IsOpen() const { return mixer != nullptr; }
    Pacing GetPacing() const { return pacing; }
    // From the next Advance on; the voices' timing is the same under Frames and Clock.
    void SetPacing(Pacing value) { pacing = value; }

    // Every event since the start or the last ClearPlayed, oldest first. Past
    // the record limit further events are counted in DroppedEvents instead,
    // so a long headless run cannot grow without bound.
    const std::vector<AudioEvent>& Played() const { return played; }
    void ClearPlayed();
    std::size_t DroppedEvents() const { return dropped; }

    // Mixes `frames` stereo frames now, on the calling thread, and returns
    // them interleaved (L R L R ...). Empty when the device is closed. The
    // buffer is reused by the next call.
    const std::vector<float>& Pull(int frames);
    // The largest absolute sample of the last Advance or Pull (0 under Clock).
    float LastPeak() const { return lastPeak; }
    // Stereo frames mixed (or, under Clock, stepped through) since Open.
    long long FramesMixed() const { return framesMixed; }

private:
    static constexpr int CHUNK_FRAMES = 1024;

    Pacing pacing;
    std::size_t recordLimit;
    AudioMixer* mixer = nullptr;
    std::vector<AudioEvent> played;
    std::size_t dropped = 0;
    std::vector<float> pulled;
    std::array<float, CHUNK_FRAMES * OUTPUT_CHANNELS> scratch{};
    double owedFrames = 0;  // the fraction of a frame not mixed yet
    float lastPeak = 0;
    long long framesMixed = 0;
};

}  // namespace qv
