/*
 * Drives an AudioMixer without sound hardware: Open stores a pointer to the caller's mixer,
 * Advance turns elapsed seconds into whole frames, and Pull mixes on request whatever the pacing.
 * Both add to one frame count and overwrite one peak. Event recording is separate and works even
 * while the device is closed.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cmath>

namespace qv {
namespace {
// A plain comparison rather than std::fmax, which is a library call per
// sample; a NaN sample is passed over all the same.
float Peak(const float* samples, std::size_t count, float peak) {
    for (std::size_t i = 0; i < count; ++i) {
        const float s = std::fabs(samples[i]);
        peak = s > peak ? s : peak;
    }
    return peak;
}
}  // namespace

NullAudioDevice::NullAudioDevice(Pacing pacing_, std::size_t recordLimit_) : pacing(pacing_), recordLimit(recordLimit_) {}

bool NullAudioDevice::Open(AudioMixer& target) {
    mixer = &target;
    // The event record and the last peak survive a reopen; only the frame counts restart.
    owedFrames = 0;
    framesMixed = 0;
    return true;
}

void NullAudioDevice::Close() { mixer = nullptr; }

void NullAudioDevice::Advance(float realSeconds) {
    // The negated comparison refuses NaN too, which would otherwise stick in owedFrames.
    if (mixer == nullptr || pacing == Pacing::Manual || !(realSeconds > 0.0f)) return;
    owedFrames += static_cast<double>(realSeconds) * mixer->OutputSampleRate();
    int frames = static_cast<int>(owedFrames);
    // At 44100 Hz, 1/64 s owes 689.0625 frames: 689 go now and 0.0625 waits for the next call.
    owedFrames -= frames;
    if (pacing == Pacing::Clock) {
        mixer->Advance(frames);
        framesMixed += frames;
        lastPeak = 0;
        return;
    }
    float peak = 0;
    while (frames > 0) {
        // 2500 frames go as 1024, 1024 and 452, so each chunk fits scratch.
        const int chunk = frames < CHUNK_FRAMES ? frames : CHUNK_FRAMES;
        mixer->Mix(scratch.data(), chunk, OUTPUT_CHANNELS);
        peak = Peak(scratch.data(), static_cast<std::size_t>(chunk) * OUTPUT_CHANNELS, peak);
        framesMixed += chunk;
        frames -= chunk;
    }
    lastPeak = peak;
}

const std::vector<float>& NullAudioDevice::Pull(int frames) {
    pulled.clear();
    if (mixer == nullptr || frames <= 0) return pulled;
    pulled.resize(static_cast<std::size_t>(frames) * OUTPUT_CHANNELS);
    mixer->Mix(pulled.data(), frames, OUTPUT_CHANNELS);
    framesMixed += frames;
    lastPeak = Peak(pulled.data(), pulled.size(), 0.0f);
    return pulled;
}

void NullAudioDevice::OnAudioEvent(const AudioEvent& event) {
    if (played.size() >= recordLimit) {
        ++dropped;
        return;
    }
    // Reserved whole on first use, so recording never allocates in a running game.
    if (played.capacity() < recordLimit) played.reserve(recordLimit);
    played.push_back(event);
}

void NullAudioDevice::ClearPlayed() {
    // The capacity stays, so later recording needs no new reservation.
    played.clear();
    dropped = 0;
}

}  // namespace qv
