#pragma once
// Synthesised clips kept in the generated-asset cache between runs.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace quelvar::content {

// Bump when the synthesiser or a sound's recipe changes what it makes
// (rebuilt binaries miss the cache anyway; this covers data-only changes).
inline constexpr int SOUND_GENERATOR_VERSION = 2;

// The clip `make` would give, read back from the cache when a run of this
// build made it before; otherwise made now and stored.
std::shared_ptr<qv::AudioClip> CachedClip(const std::string& path,
                                          const std::function<std::shared_ptr<qv::AudioClip>()>& make);

}  // namespace quelvar::content
