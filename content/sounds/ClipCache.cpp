/*
 * Flattens a clip to bytes and back so that a sound synthesised once can be read from the
 * generated-asset cache afterwards. CachedClip looks up its key first; if there are no bytes, or
 * Decode rejects them, it calls `make`, then encodes and stores the clip that comes back. Encode
 * and Decode must agree on the layout, so a change to one needs the same change in the other.
 */
#include "content/sounds/ClipCache.h"

#include <cstring>

#include "content/procedural/GeneratedCache.h"

namespace quelvar::content {
namespace {
constexpr const char* KIND = "sound";

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
std::uint32_t Get32(const std::uint8_t* p) {
    // The cast keeps a top byte of 128 or more from being shifted into an int's sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// rate | channels | name length | name | samples (32-bit floats, this machine's order:
// a cache never leaves the machine it was made on).
std::vector<std::uint8_t> Encode(const qv::AudioClip& clip) {
    std::vector<std::uint8_t> out;
    Put32(out, static_cast<std::uint32_t>(clip.sampleRate));
    Put32(out, static_cast<std::uint32_t>(clip.channels));
    Put32(out, static_cast<std::uint32_t>(clip.name.size()));
    out.insert(out.end(), clip.name.begin(), clip.name.end());
    const std::size_t at = out.size();
    out.resize(at + clip.samples.size() * sizeof(float));
    std::memcpy(out.data() + at, clip.samples.data(), clip.samples.size() * sizeof(float));
    return out;
}

std::shared_ptr<qv::AudioClip> Decode(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 12) return nullptr;
    auto clip = std::make_shared<qv::AudioClip>();
    clip->sampleRate = static_cast<int>(Get32(bytes.data()));
    clip->channels = static_cast<int>(Get32(bytes.data() + 4));
    const std::size_t nameLength = Get32(bytes.data() + 8);
    // The length test has to come first, since the subtraction would wrap for a name longer than
    // the data. A 25-byte entry with a 5-byte name leaves 8 bytes, which is two samples.
    if (12 + nameLength > bytes.size() || (bytes.size() - 12 - nameLength) % sizeof(float) != 0) return nullptr;
    clip->name.assign(reinterpret_cast<const char*>(bytes.data() + 12), nameLength);
    clip->samples.resize((bytes.size() - 12 - nameLength) / sizeof(float));
    std::memcpy(clip->samples.data(), bytes.data() + 12 + nameLength, clip->samples.size() * sizeof(float));
    return clip->IsPlayable() ? clip : nullptr;
}
}  // namespace

std::shared_ptr<qv::AudioClip> CachedClip(const std::string& path,
                                          const std::function<std::shared_ptr<qv::AudioClip>()>& make) {
    const qv::procedural::cache::Key key = qv::procedural::cache::MakeKey(KIND, path, path, SOUND_GENERATOR_VERSION);
    if (auto bytes = qv::procedural::cache::Read(KIND, key)) {
        if (auto clip = Decode(*bytes)) return clip;
    }
    std::shared_ptr<qv::AudioClip> clip = make();
    // A null clip is returned but not stored, so the next call tries `make` again.
    if (clip != nullptr) qv::procedural::cache::Write(KIND, key, Encode(*clip));
    return clip;
}

}  // namespace quelvar::content
