// A settings file's text: rejected with a reason, or accepted, and then its
// entries written back as a settings file read back the same; every entry
// that names a known setting and is accepted by it reads back as set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "game/base/Settings.h"

namespace {
void Require(bool holds) {
    if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Echo is off only while a capture is installed; emptied every input so it never grows.
    static qv::LogCapture* const quiet = [] {
        qv::Log::SetEcho(false);
        return new qv::LogCapture;
    }();
    quiet->Clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::pair<std::string, std::string>> entries;
    std::string error;
    if (!quelvar::Settings::ParseFileText(text, entries, error)) {
        Require(!error.empty());
        return 0;
    }
    nlohmann::json rewritten = nlohmann::json::object();
    for (const auto& [key, value] : entries) rewritten[key] = value;
    std::vector<std::pair<std::string, std::string>> again;
    Require(quelvar::Settings::ParseFileText(rewritten.dump(), again, error));
    Require(again == entries);
    quelvar::Settings::ResetToDefaults();
    for (const auto& [key, value] : entries) {
        if (quelvar::Settings::Defaults().count(key) == 0) continue;
        if (quelvar::Settings::Set(key, value)) Require(quelvar::Settings::Get(key) == value);
    }
    return 0;
}
