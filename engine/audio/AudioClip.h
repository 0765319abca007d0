#pragma once
// A sound held in memory: 32-bit float PCM, interleaved when it has two
// channels. Clips are shared (std::shared_ptr<const AudioClip>) between the
// registry, audio sources and the mixer, which keeps a clip alive while one of
// its voices is still sounding. Content registers clips by resource path:
//   Resources::RegisterAsset<AudioClip>("Sound/Shot", clip);
//   auto clip = Resources::Load<AudioClip>("Sound/Shot");
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;            // 1 (mono) or 2 (stereo, interleaved L R)
    std::vector<float> samples;  // Frames() * channels values in [-1, 1]

    int Frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    float Duration() const { return sampleRate > 0 ? static_cast<float>(Frames()) / sampleRate : 0.0f; }
    // A clip the mixer can play: a sane rate, one or two channels, whole frames.
    bool IsPlayable() const;
};

// Finds a registered clip ("Sound/Shot"); null and logged when there is none.
std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view path);
// Registers (or replaces) a clip under a resource path; false and logged when unusable.
bool RegisterAudioClip(std::string path, std::shared_ptr<AudioClip> clip);

}  // namespace qv
