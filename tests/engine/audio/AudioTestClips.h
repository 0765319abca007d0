#pragma once
// Small clips whose samples a test can predict.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace qv::test {

// Every sample `value`, mono.
inline std::shared_ptr<AudioClip> ConstantClip(std::string name, float value, int frames, int sampleRate = 44100) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = 1;
    clip->samples.assign(static_cast<std::size_t>(frames), value);
    return clip;
}

// Sample i is i * step, mono.
inline std::shared_ptr<AudioClip> RampClip(std::string name, int frames, float step, int sampleRate = 44100) {
    auto clip = ConstantClip(std::move(name), 0.0f, frames, sampleRate);
    for (int i = 0; i < frames; ++i) clip->samples[i] = static_cast<float>(i) * step;
    return clip;
}

}  // namespace qv::test
