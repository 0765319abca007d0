#pragma once
// The sound card, through SDL: an audio device whose callback, on SDL's audio
// thread, fills each buffer from AudioMixer::Mix and does nothing else (no
// lock, no allocation). It asks for 32-bit float stereo at 44100 Hz and takes
// whatever rate and channel count the device prefers, telling the mixer the
// rate before the first buffer. The format stays float: SDL converts it when
// the hardware wants another. Close returns once the callback has run for the
// last time, so the mixer may go right after.
//
// Without a sound card (CI sets SDL_AUDIODRIVER=dummy, whose thread pulls in
// real time and throws the sound away) it works the same; when SDL cannot
// start audio at all Open logs why and fails, and the audio system falls back
// to its null device.
#include <SDL.h>

#include <atomic>

#include "engine/audio/AudioDevice.h"

namespace qv {

struct SdlAudioOptions {
    int sampleRate = AudioMixer::DEFAULT_SAMPLE_RATE;
    int channels = 2;
    int bufferFrames = 1024;  // about 23 ms at 44100 Hz: low latency without underruns on phones
};

class SdlAudioDevice final : public IAudioDevice {
public:
    explicit SdlAudioDevice(const SdlAudioOptions& options = {});
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Open(AudioMixer& mixer) override;
    void Close() override;

    bool IsOpen() const { return device != 0; }
    // What the device gave (0 while closed).
    int SampleRate() const { return obtained.freq; }
    int Channels() const { return obtained.channels; }
    int BufferFrames() const { return obtained.samples; }
    // The name of SDL's audio driver in use ("pulseaudio", "dummy"...), or "".
    const char* DriverName() const;

    // Readable from any thread while open: frames the callback has mixed since
    // Open, and the largest absolute sample of its last buffer.
    long long FramesMixed() const { return framesMixed.load(std::memory_order_acquire); }
    float LastPeak() const { return lastPeak.load(std::memory_order_relaxed); }

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int bytes);
    void Fill(float* out, int frames);

    SdlAudioOptions options;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec obtained{};
    bool audioStarted = false;
    AudioMixer* mixer = nullptr;  // written only while the callback cannot run
    std::atomic<long long> framesMixed{0};
    std::atomic<float> lastPeak{0};
};

}  // namespace qv
