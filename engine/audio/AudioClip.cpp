/*
 * Checks clips before they enter the resource registry and looks them up by path.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace qv {

// Channels are tested before the remainder, so it never divides by zero. Seven stereo samples make
// three frames with one left over, and are refused.
bool AudioClip::IsPlayable() const {
    return sampleRate >= 1000 && sampleRate <= 384000 && (channels == 1 || channels == 2) && Frames() > 0 &&
           samples.size() % static_cast<std::size_t>(channels) == 0;
}

std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view path) { return Resources::Load<AudioClip>(path); }

bool RegisterAudioClip(std::string path, std::shared_ptr<AudioClip> clip) {
    // A null clip skips the check and goes on to RegisterAsset.
    if (clip && !clip->IsPlayable()) {
        Log::Error("[Audio] Clip \"" + clip->name + "\" cannot be played (rate " + std::to_string(clip->sampleRate) +
                   ", " + std::to_string(clip->channels) + " channels, " + std::to_string(clip->samples.size()) +
                   " samples); not registered at " + path);
        return false;
    }
    return Resources::RegisterAsset<AudioClip>(std::move(path), std::move(clip));
}

}  // namespace qv
