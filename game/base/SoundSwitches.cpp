/*
 * Keeps two integer switches in one lazily opened preference store and passes each new value on to
 * the live sound manager. A setter writes and flushes first, then updates the manager if there is
 * one, so a value set without a manager is still there for later reads.
 */
#include "game/base/SoundSwitches.h"

#include <memory>

#include "engine/core/Paths.h"
#include "game/base/SoundManager.h"

namespace quelvar {
namespace {
std::unique_ptr<qv::PlainPrefs>& Opened() {
    static std::unique_ptr<qv::PlainPrefs> store;
    return store;
}

void Write(const char* key, int32_t value) {
    qv::PlainPrefs& store = SoundSwitches::Store();
    store.SetInt(key, value);
    store.Flush();  // a failed flush is logged by the store and retried with the next one
}
}  // namespace

qv::PlainPrefs& SoundSwitches::Store() {
    auto& store = Opened();
    if (!store)
        store =
            std::make_unique<qv::PlainPrefs>(qv::Paths::UserDataFolder() / qv::PlainPrefs::DEFAULT_FILE_NAME);
    return *store;
}

void SoundSwitches::Close() {
    Opened().reset();
}

int32_t SoundSwitches::GetIsSound() {
    return Store().GetInt(IS_SOUND_KEY, ON);
}

void SoundSwitches::SetIsSound(int32_t value) {
    Write(IS_SOUND_KEY, value);
    // Anything but ON counts as off here: a value of 2 is stored as 2, yet turns effects off.
    if (SoundManager* manager = SoundManager::instance()) manager->isSound = value == ON;
}

int32_t SoundSwitches::GetIsBGM() {
    return Store().GetInt(IS_BGM_KEY, ON);
}

void SoundSwitches::SetIsBGM(int32_t value) {
    Write(IS_BGM_KEY, value);
    if (SoundManager* manager = SoundManager::instance()) manager->SetisBGM(value == ON);
}

}  // namespace quelvar
