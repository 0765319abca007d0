// A stored profile text: rejected with a reason, or accepted, and then its
// snapshot written out reads back as the same snapshot (the text is a fixed
// point after one round).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/profile/PlayerDataSave.h"
#include "game/profile/ProfileJson.h"

namespace {
void Require(bool holds) {
    if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    quelvar::PlayerDataSave save;
    std::string error;
    if (!quelvar::ParsePlayerDataSave(text, save, error)) {
        Require(!error.empty());
        return 0;
    }
    const std::string written = quelvar::ToJsonText(save);
    quelvar::PlayerDataSave reread;
    Require(quelvar::ParsePlayerDataSave(written, reread, error));
    Require(quelvar::ToJsonText(reread) == written);
    return 0;
}
