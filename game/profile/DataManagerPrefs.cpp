// The data manager's values kept directly in the encrypted store, read and
// written there each time (no copy in memory to fall out of step).
#include "game/profile/DataManager.h"
#include "game/profile/SecurePrefs.h"

namespace quelvar {
namespace {
constexpr const char* IS_FREE_SPIN_CRYSTAL_KEY = "isFreeSpinCrystal";
constexpr const char* IS_VIDEO_SPIN_CRYSTAL_KEY = "isVideoSpinCrystal";
constexpr const char* IS_FREE_SPIN_CASH_KEY = "isFreeSpinCash";
constexpr const char* LANGUAGE_ID_KEY = "languageID";
constexpr const char* DATE_SHARE_KEY = "DateShare";
}  // namespace

qv::ObscuredBool DataManager::isFreeSpinCrystal() const {
    return SecurePrefs::Store().GetBool(IS_FREE_SPIN_CRYSTAL_KEY, false);
}
void DataManager::SetisFreeSpinCrystal(bool value) {
    SecurePrefs::Store().SetBool(IS_FREE_SPIN_CRYSTAL_KEY, value);
}

qv::ObscuredBool DataManager::isVideoSpinCrystal() const {
    return SecurePrefs::Store().GetBool(IS_VIDEO_SPIN_CRYSTAL_KEY, false);
}
void DataManager::SetisVideoSpinCrystal(bool value) {
    SecurePrefs::Store().SetBool(IS_VIDEO_SPIN_CRYSTAL_KEY, value);
}

qv::ObscuredBool DataManager::isFreeSpinCash() const {
    return SecurePrefs::Store().GetBool(IS_FREE_SPIN_CASH_KEY, false);
}
void DataManager::SetisFreeSpinCash(bool value) {
    SecurePrefs::Store().SetBool(IS_FREE_SPIN_CASH_KEY, value);
}

qv::ObscuredInt DataManager::languageID() const {
    return SecurePrefs::Store().GetInt(LANGUAGE_ID_KEY, 0);
}
void DataManager::SetlanguageID(int32_t value) {
    SecurePrefs::Store().SetInt(LANGUAGE_ID_KEY, value);
}

LocalDateTime DataManager::DateShare() const {
    // Missing, empty or unreadable: the earliest date, so no share counts as today's.
    LocalDateTime value = EARLIEST_DATE_TIME;
    ParseLocalDateTime(SecurePrefs::Store().GetString(DATE_SHARE_KEY), value);
    return value;
}

void DataManager::SetDateShare(LocalDateTime value) {
    qv::EncryptedPrefs& store = SecurePrefs::Store();
    store.SetString(DATE_SHARE_KEY, FormatLocalDateTime(value));
    store.Flush();
}

}  // namespace quelvar
