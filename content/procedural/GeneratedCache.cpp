/*
 * Keeps generated assets on disk, one file per entry, in a folder per kind and under a name made
 * from the key. MakeKey hashes the kind, name, recipe and generator version together with the
 * identity of the running program, so a rebuilt binary looks for new entries. Read checks an entry
 * from header to digest and deletes one that fails, after which a fresh Write can replace it. The
 * folder, switch and counters are shared between threads behind one mutex.
 */
#include "content/procedural/GeneratedCache.h"

#include <sodium.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace qv::procedural::cache {
namespace {
constexpr char MAGIC[4] = {'Q', 'V', 'G', 'C'};
constexpr std::uint16_t FORMAT = 1;
// Magic, format, two zero bytes, key and payload size make 48 bytes; the payload follows, then its
// 32-byte digest. Read uses the fixed offsets 4, 8 and 40, so a new layout must change Write, Read
// and FORMAT together.
constexpr std::size_t HEADER = 4 + 2 + 2 + 32 + 8;
constexpr std::size_t TRAILER = 32;

// Sounds are made on a worker thread too: the folder, switch and counters are shared.
std::mutex stateMutex;
std::optional<std::filesystem::path> folderOverride;
std::optional<bool> enabledOverride;
Counters counters;
std::atomic<bool> writeFailureReported{false};

std::string BinaryIdentity() {
    struct stat info {};
    if (stat("/proc/self/exe", &info) != 0) return "unknown";
    return std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

std::array<std::uint8_t, 32> Hash(std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, 32> out{};
    crypto_generichash(out.data(), out.size(), data.data(), data.size(), nullptr, 0);
    return out;
}

// Writes the lowest byte first, whatever the machine's own order: 1 in two bytes is 01 00.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t Get(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    // The cast comes before the shift because moving a byte up by as much as 56 bits would not fit
    // an int.
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

// Folder locks stateMutex, which is not recursive, so neither this nor Count may be called with
// the lock held.
std::filesystem::path EntryPath(std::string_view kind, const Key& key) {
    return Folder() / std::string(kind) / (key.Hex() + ".bin");
}

void Count(int Counters::*field) {
    std::lock_guard lock(stateMutex);
    ++(counters.*field);
}
}  // namespace

std::string Key::Hex() const {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

Key MakeKey(std::string_view kind, std::string_view name, std::string_view recipe, int generatorVersion) {
    // Read once per process: a static local is initialised by one thread while others wait for it.
    static const std::string identity = BinaryIdentity();
    // Lengths before each part, so that no two different lists of parts read alike.
    std::vector<std::uint8_t> text;
    for (std::string_view part : {kind, name, recipe, std::string_view(identity)}) {
        Put(text, part.size(), 8);
        text.insert(text.end(), part.begin(), part.end());
    }
    Put(text, static_cast<std::uint32_t>(generatorVersion), 4);
    Key key;
    key.bytes = Hash(text);
    return key;
}

std::optional<std::vector<std::uint8_t>> Read(std::string_view kind, const Key& key) {
    if (!Enabled()) return std::nullopt;
    const std::filesystem::path path = EntryPath(kind, key);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Count(&Counters::misses);
        return std::nullopt;
    }
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    in.close();
    auto reject = [&](const char* why) -> std::optional<std::vector<std::uint8_t>> {
        qv::Log::Message("[Cache] " + path.filename().string() + " " + why + "; making it again");
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        Count(&Counters::rebuilt);
        return std::nullopt;
    };
    // The length is tested first, so that the fixed offsets read below lie inside the file and the
    // subtraction for the payload size cannot wrap round.
    if (file.size() < HEADER + TRAILER || std::memcmp(file.data(), MAGIC, 4) != 0) return reject("is not an entry");
    if (Get(file.data() + 4, 2) != FORMAT) return reject("has an old format");
    if (std::memcmp(file.data() + 8, key.bytes.data(), 32) != 0) return reject("belongs to another recipe");
    const std::uint64_t size = Get(file.data() + 40, 8);
    if (size != file.size() - HEADER - TRAILER) return reject("is cut short");
    const std::span<const std::uint8_t> payload(file.data() + HEADER, size);
    if (Hash(payload) != *reinterpret_cast<const std::array<std::uint8_t, 32>*>(file.data() + HEADER + size))
        return reject("is damaged");
    Count(&Counters::hits);
    return std::vector<std::uint8_t>(payload.begin(), payload.end());
}

bool Write(std::string_view kind, const Key& key, std::span<const std::uint8_t> payload) {
    if (!Enabled()) return false;
    const std::filesystem::path path = EntryPath(kind, key);
    std::error_code error;
    // A failure here stays in error, so the rename is skipped and the entry given up even if the
    // file itself could be written.
    std::filesystem::create_directories(path.parent_path(), error);
    std::vector<std::uint8_t> file(MAGIC, MAGIC + 4);
    Put(file, FORMAT, 2);
    Put(file, 0, 2);
    file.insert(file.end(), key.bytes.begin(), key.bytes.end());
    Put(file, payload.size(), 8);
    file.insert(file.end(), payload.begin(), payload.end());
    const auto digest = Hash(payload);
    file.insert(file.end(), digest.begin(), digest.end());
    // Unique per writer, so two processes filling the cache at once never share a temporary.
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path temp =
        path.string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        // Closing flushes the buffer, so a full disk shows in the stream's state before the
        // rename.
        out.close();
        if (!out) error = std::make_error_code(std::errc::io_error);
    }
    // The temporary lies in the same folder as the entry, so the rename replaces it in one step: a
    // reader finds the old file or the complete new one, not a half-written one.
    if (!error) std::filesystem::rename(temp, path, error);
    if (error) {
        std::filesystem::remove(temp, error);
        // exchange returns the old value, so only the first failure in the process is logged, even
        // with several threads writing.
        if (!writeFailureReported.exchange(true))
            qv::Log::Message("[Cache] Cannot write to " + Folder().string() + "; generated assets are not kept");
        return false;
    }
    Count(&Counters::written);
    return true;
}

std::filesystem::path Folder() {
    std::lock_guard lock(stateMutex);
    return folderOverride ? *folderOverride : qv::Paths::CacheFolder() / "generated";
}

void SetFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(stateMutex);
    folderOverride = folder;
}

void ResetFolder() {
    std::lock_guard lock(stateMutex);
    folderOverride.reset();
}

// A value from SetEnabled wins over the environment. Unset, empty or "0" leaves the cache on;
// another value, such as "1", turns it off.
bool Enabled() {
    std::lock_guard lock(stateMutex);
    if (enabledOverride) return *enabledOverride;
    const char* off = std::getenv("QUELVAR_NO_CACHE");
    return off == nullptr || *off == '\0' || std::strcmp(off, "0") == 0;
}

void SetEnabled(bool value) {
    std::lock_guard lock(stateMutex);
    enabledOverride = value;
}

// Returns a copy taken under the lock, so the counts belong to one moment.
Counters Stats() {
    std::lock_guard lock(stateMutex);
    return counters;
}

void ResetStats() {
    std::lock_guard lock(stateMutex);
    counters = {};
}

}  // namespace qv::procedural::cache
