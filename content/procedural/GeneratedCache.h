#pragma once
// Generated pictures and sounds kept in the user's cache folder, so a later
// start-up reads them back instead of making them again:
//   $XDG_CACHE_HOME/quelvar/generated/<kind>/<key>.bin
// The key is a BLAKE2b-256 hash of the kind, the asset's name, its recipe
// text, the generator's version and the running binary's identity (its size
// and modification time: recipes are code, and a rebuilt binary may draw
// differently, so an entry made by another build is never taken). An entry
// holds a header with its own key, the payload and a hash of the payload; a
// damaged, cut or foreign entry is removed and reported as missing, so the
// caller makes the asset again and writes a fresh one. Writes go through a
// temporary file renamed into place, so a crash leaves no half entry.
//
//   const cache::Key key = cache::MakeKey("sound", "Music/Hangar", recipe, VERSION);
//   if (auto bytes = cache::Read("sound", key)) ... else { make it; cache::Write("sound", key, bytes); }
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv::procedural::cache {

struct Key {
    std::array<std::uint8_t, 32> bytes{};
    std::string Hex() const;
};

Key MakeKey(std::string_view kind, std::string_view name, std::string_view recipe, int generatorVersion);

// The payload under the key; nullopt when there is none or it is unusable.
std::optional<std::vector<std::uint8_t>> Read(std::string_view kind, const Key& key);
// False (logged once per run) when the entry cannot be written; the game goes on without it.
bool Write(std::string_view kind, const Key& key, std::span<const std::uint8_t> payload);

// Where entries go: <cache folder>/generated unless set (tests use a temporary folder).
std::filesystem::path Folder();
void SetFolder(const std::filesystem::path& folder);
void ResetFolder();
// Off: nothing is read or written (the QUELVAR_NO_CACHE environment variable turns it off).
bool Enabled();
void SetEnabled(bool value);

// What this run did, for tests and benchmarks.
struct Counters {
    int hits = 0, misses = 0, rebuilt = 0, written = 0;
};
Counters Stats();
void ResetStats();

}  // namespace qv::procedural::cache
