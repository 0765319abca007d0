/*
 * Holds the store in a function-local static pointer that Store fills on demand and Close empties.
 * Folder and key are read only at opening, and references from Store dangle after Close.
 */
#include "game/profile/SecurePrefs.h"

#include <memory>

#include "engine/core/Paths.h"
#include "game/base/Settings.h"

namespace quelvar {
namespace {
std::unique_ptr<qv::EncryptedPrefs>& Opened() {
    static std::unique_ptr<qv::EncryptedPrefs> store;
    return store;
}
}  // namespace

qv::EncryptedPrefs& SecurePrefs::Store() {
    auto& store = Opened();
    if (!store) {
        store = std::make_unique<qv::EncryptedPrefs>(qv::Paths::UserDataFolder() / FILE_NAME,
                                                     Settings::Get("cipherKey"));
    }
    return *store;
}

bool SecurePrefs::IsOpen() {
    return Opened() != nullptr;
}

void SecurePrefs::Close() {
    Opened().reset();
}

}  // namespace quelvar
