#include "engine/platform/sdl/SdlAudioDevice.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace qv {

SdlAudioDevice::SdlAudioDevice(const SdlAudioOptions& o) : options(o) {}

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

const char* SdlAudioDevice::DriverName() const {
    const char* name = audioStarted ? SDL_GetCurrentAudioDriver() : nullptr;
    return name != nullptr ? name : "";
}

bool SdlAudioDevice::Open(AudioMixer& target) {
    Close();
    // SDL counts subsystem users, so this device starts and stops audio
    // without disturbing anyone else who uses it.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("[SdlAudio] Cannot start SDL audio: ") + SDL_GetError());
        return false;
    }
    audioStarted = true;

    SDL_AudioSpec wanted{};
    wanted.freq = options.sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(options.channels);
    wanted.samples = static_cast<Uint16>(options.bufferFrames);
    wanted.callback = &SdlAudioDevice::Callback;
    wanted.userdata = this;
    // Rate and channels may follow the device (the mixer resamples and fills
    // any channel layout); the format may not, so the callback always gets floats.
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (id == 0) {
        Log::Error(std::string("[SdlAudio] Cannot open an audio device: ") + SDL_GetError());
        Close();
        return false;
    }
    device = id;
    obtained = have;
    // The device is still paused: nothing is pulled before the mixer knows its rate.
    mixer = &target;
    if (target.OutputSampleRate() != have.freq) target.SetOutputSampleRate(have.freq);
    framesMixed.store(0, std::memory_order_relaxed);
    lastPeak.store(0, std::memory_order_relaxed);
    SDL_PauseAudioDevice(device, 0);
    Log::Message("[SdlAudio] Playing through " + std::string(DriverName()) + " at " +
                 std::to_string(have.freq) + " Hz, " + std::to_string(have.channels) + " channels, " +
                 std::to_string(have.samples) + "-frame buffers");
    return true;
}

void SdlAudioDevice::Close() {
    if (device != 0) {
        // Returns only once the audio thread has left the callback for good.
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    mixer = nullptr;
    obtained = {};
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted = false;
}

void SDLCALL SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int channels = device->obtained.channels > 0 ? device->obtained.channels : 1;
    const int frames = bytes / static_cast<int>(sizeof(float) * channels);
    device->Fill(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioDevice::Fill(float* out, int frames) {
    const int channels = obtained.channels;
    mixer->Mix(out, frames, channels);
    float peak = 0;
    const int count = frames * channels;
    for (int i = 0; i < count; ++i) peak = std::fmax(peak, std::fabs(out[i]));
    lastPeak.store(peak, std::memory_order_relaxed);
    framesMixed.fetch_add(frames, std::memory_order_release);
}

}  // namespace qv
