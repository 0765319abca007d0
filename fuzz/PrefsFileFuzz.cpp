// The preference-file reader: any bytes under a store's name (the first byte
// picks the plain or the encrypted store). Opening never fails; an accepted
// store can be flushed and reopened, and holds exactly the same values then.
// Whatever the bytes, opening never deletes them: they are where they were
// or set aside under another name with the same content.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/EncryptedPrefs.h"
#include "engine/prefs/PlainPrefs.h"

namespace {
void Require(bool holds) {
    if (!holds) std::abort();
}

constexpr const char* CIPHER_KEY = "QUELVARFUZZCIPHERKEYAAAA";

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quelvar-fuzz-prefs-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr);
        return std::filesystem::path(pattern);
    }();
    return folder;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unique_ptr<qv::PrefsStore> Open(bool encrypted, const std::filesystem::path& file) {
    if (encrypted) return std::make_unique<qv::EncryptedPrefs>(file, CIPHER_KEY);
    return std::make_unique<qv::PlainPrefs>(file);
}

// Every getter of every key gives the same answer in both stores.
bool SameValues(const qv::PrefsStore& a, const qv::PrefsStore& b) {
    if (a.Keys() != b.Keys()) return false;
    for (const std::string& key : a.Keys()) {
        const float fa = a.GetFloat(key, -7.5f), fb = b.GetFloat(key, -7.5f);
        if (a.GetInt(key, -7) != b.GetInt(key, -7) || std::signbit(fa) != std::signbit(fb) || fa != fb ||
            a.GetString(key, "\x01") != b.GetString(key, "\x01") || a.GetBool(key, true) != b.GetBool(key, true)) {
            return false;
        }
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Echo is off only while a capture is installed; emptied every input so it never grows.
    static qv::LogCapture* const quiet = [] {
        qv::Log::SetEcho(false);
        return new qv::LogCapture;
    }();
    quiet->Clear();
    if (size == 0) return 0;
    const bool encrypted = data[0] & 1;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::filesystem::path folder = Folder() / "case";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::filesystem::path file = folder / (encrypted ? "prefs.secure" : "prefs.json");
    std::ofstream(file, std::ios::binary) << bytes;
    if (encrypted) {
        // The folder the seeds were sealed in.
        std::ofstream(folder / "folder-id") << "00112233445566778899aabbccddeeff\n";
    }

    auto store = Open(encrypted, file);
    if (store->Status() != qv::LoadStatus::Ok) {
        // Not accepted: the bytes are still somewhere in the folder, unchanged.
        bool kept = false;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) kept = kept || ReadAll(entry.path()) == bytes;
        Require(kept);
        return 0;
    }
    // Accepted: a change makes it flush; the reopened store holds the same values.
    store->SetBool("\x01" "fuzz", true);
    Require(store->Flush());
    auto reopened = Open(encrypted, file);
    Require(reopened->Status() == qv::LoadStatus::Ok);
    Require(SameValues(*store, *reopened));
    return 0;
}
