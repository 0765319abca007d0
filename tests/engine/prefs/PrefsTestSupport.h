#pragma once
// Helpers shared by the preference store tests: raw file access (no
// durability, on purpose), folder listings and the two stores behind one face.
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/EncryptedPrefs.h"
#include "engine/prefs/PlainPrefs.h"

namespace qv {
// Shows a status by name in test failures.
inline void PrintTo(LoadStatus status, std::ostream* out) {
    *out << ToString(status);
}
}  // namespace qv

namespace qv::test {

inline constexpr const char* KEY_A = "QUELVARTESTCIPHERKEYAAAA";
inline constexpr const char* KEY_B = "QUELVARTESTCIPHERKEYBBBB";

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// File names in the folder, sorted.
inline std::vector<std::string> ListFolder(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// File names in the folder that belong to the stores, sorted: the folder's
// identity and lock files are left out.
inline std::vector<std::string> ListStoreFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names = ListFolder(folder);
    std::erase_if(names, [](const std::string& name) { return name == "folder-id" || name == "lock"; });
    return names;
}

// Paths in the folder whose names start with "<fileName>.damaged-".
inline std::vector<std::filesystem::path> DamagedFiles(const std::filesystem::path& folder,
                                                       const std::string& fileName) {
    std::vector<std::filesystem::path> found;
    const std::string prefix = fileName + ".damaged-";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The two stores, for typed tests.
struct PlainKind {
    using Store = PlainPrefs;
    static constexpr const char* FILE_NAME = PlainPrefs::DEFAULT_FILE_NAME;
    static constexpr const char* LOG_TAG = "[PlainPrefs]";
    static std::unique_ptr<PlainPrefs> Open(const std::filesystem::path& file) {
        return std::make_unique<PlainPrefs>(file);
    }
};

struct EncryptedKind {
    using Store = EncryptedPrefs;
    static constexpr const char* FILE_NAME = EncryptedPrefs::DEFAULT_FILE_NAME;
    static constexpr const char* LOG_TAG = "[EncryptedPrefs]";
    static std::unique_ptr<EncryptedPrefs> Open(const std::filesystem::path& file) {
        return std::make_unique<EncryptedPrefs>(file, KEY_A);
    }
};

// A disk that is full for this process while the object lives: a file size
// limit of a few bytes, with SIGXFSZ ignored so writes fail with EFBIG instead
// of ending the test. Works for root too, unlike permissions.
class FullDisk {
public:
    static constexpr rlim_t LIMIT_BYTES = 8;
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = LIMIT_BYTES;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

// Installs a log capture that does not echo, for the life of the object.
class QuietLog {
public:
    QuietLog() { Log::SetEcho(false); }
    ~QuietLog() { Log::SetEcho(true); }
    LogCapture capture;
};

}  // namespace qv::test
