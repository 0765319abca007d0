/*
 * Loads the player's profile from the encrypted store, keeps it in memory and writes it back. Init
 * runs LoadProfile, which ends in AdoptProfile whether the stored text was usable or a new player
 * had to be made. The profileReady flag ties the steps together: it stops a second load, and
 * saving is refused until it is set. Profiles swapped in later go through ReplaceProfile, which
 * also records how far the balances moved.
 */
#include "game/profile/DataManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/profile/DamagedProfile.h"
#include "game/profile/ProfileJson.h"
#include "game/profile/ProfileSeams.h"
#include "game/profile/SecurePrefs.h"

namespace quelvar {
namespace {
constexpr int32_t STARTER_SHIP_ID = 1;
constexpr int32_t STARTER_MEDAL_ID = 1;
constexpr int32_t NEW_PLAYER_CRYSTALS = 100;

}  // namespace

Medal DataManager::StarterMedal(int32_t slot) {
    Medal medal(STARTER_MEDAL_ID, true);
    medal.slot = slot;
    return medal;
}

const char* ProfileLoadStatusName(ProfileLoadStatus status) {
    switch (status) {
        case ProfileLoadStatus::NotLoaded:
            return "NotLoaded";
        case ProfileLoadStatus::NewPlayer:
            return "NewPlayer";
        case ProfileLoadStatus::Loaded:
            return "Loaded";
        case ProfileLoadStatus::DamagedNewPlayer:
            return "DamagedNewPlayer";
        case ProfileLoadStatus::RestoredFromBackup:
            return "RestoredFromBackup";
        case ProfileLoadStatus::StoreDamagedNewPlayer:
            return "StoreDamagedNewPlayer";
        case ProfileLoadStatus::StoreUnusable:
            return "StoreUnusable";
    }
    // Reached for a value outside the enumerators. With no default case, a compiler can warn when
    // a new status is not handled.
    return "?";
}

void DataManager::Init(std::function<void()> callback) {
    // isSkipWave and isFullItems keep their values.
    isBuyBulletDrop = false;
    isFullWeapon = false;
    isBomb = false;
    isShield = false;
    isBuyHpDrop = false;
    isConvoyShip = false;
    isProtectedSat = false;
    isExtralife = false;
    // Opens the store under the cipher-key setting before anything reads it.
    SecurePrefs::Store();
    if (profileReady) {
        // Loading again would drop whatever changed in memory since.
        qv::Log::Message("[DataManager] Init again: the profile in memory is kept");
    } else {
        // Loaded before the callback runs, so the callback can already use the profile.
        LoadProfile();
    }
    if (callback) callback();
    SettlePendingInstallOffers();
}

void DataManager::LoadProfile() {
    qv::EncryptedPrefs& store = SecurePrefs::Store();
    storeStatus = store.Status();
    storeMessage = store.StatusMessage();
    // Checked first, because nothing can be set aside or saved in such a store. The new profile
    // lives in memory for this run, and SaveData refuses to write it.
    if (qv::RefusesWrites(storeStatus)) {
        qv::Log::Error("[DataManager] The stored profile cannot be used this run (" + storeMessage +
                       "); a new profile plays and is not saved");
        AdoptProfile(CreateNewPlayer(), ProfileLoadStatus::StoreUnusable);
        return;
    }
    // A recovered or lost store is remembered here so that the status can tell a player whose data
    // was affected from one who is really new.
    const bool storeRecovered = storeStatus == qv::LoadStatus::RecoveredFromBackup;
    const bool storeLost = storeStatus == qv::LoadStatus::DamagedStartedEmpty;
    if (!store.HasKey(PLAYER_DATA_KEY)) {
        // Not saved until the first save.
        AdoptProfile(CreateNewPlayer(), storeRecovered || storeLost ? ProfileLoadStatus::StoreDamagedNewPlayer
                                                                    : ProfileLoadStatus::NewPlayer);
        return;
    }
    PlayerDataSave save;
    std::string error;
    if (!ParsePlayerDataSave(store.GetString(PLAYER_DATA_KEY), save, error)) {
        // Must come before any save: SaveData writes to the same key and would overwrite the
        // unreadable text.
        damagedProfileKey = SetDamagedProfileAside(store);
        qv::Log::Error("[DataManager] The stored profile cannot be read (" + error + "); it is kept under " +
                       damagedProfileKey + " and a new profile is started");
        AdoptProfile(CreateNewPlayer(), ProfileLoadStatus::DamagedNewPlayer);
        return;
    }
    PlayerData player = std::move(save).ToPlayerData();
    // A stored profile without medals is given the starter medal in memory; it reaches the store
    // with the next save.
    if (player.medals.empty()) player.medals->push_back(StarterMedal(0));
    AdoptProfile(std::move(player), storeRecovered ? ProfileLoadStatus::RestoredFromBackup : ProfileLoadStatus::Loaded);
}

// Used for loading alone. It leaves cashShift and crystalShift as they are, since a loaded balance
// is no change to an earlier one.
void DataManager::AdoptProfile(PlayerData player, ProfileLoadStatus status) {
    playerData = std::move(player);
    profileStatus = status;
    profileReady = true;
}

// Builds the profile without touching the store or the manager's state; the callers decide whether
// it is adopted or replaces the current one.
PlayerData DataManager::CreateNewPlayer() {
    PlayerData player;
    player.Crystal = NEW_PLAYER_CRYSTALS;
    player.Ships->push_back(STARTER_SHIP_ID);
    player.medals->push_back(StarterMedal(1));
    return player;
}

// Returns true when the flush succeeded. False covers a profile not yet loaded, a store that
// refuses writes, and a failed flush.
bool DataManager::SaveData() {
    if (!profileReady) {
        qv::Log::Error("[DataManager] SaveData before the profile is loaded: nothing written");
        return false;
    }
    qv::EncryptedPrefs& store = SecurePrefs::Store();
    // Tested on each save, but reported once, so the frequent saves from application events do not
    // fill the log.
    if (qv::RefusesWrites(store.Status())) {
        // Said once: the start-up error already named the cause.
        if (!unsavedReported) qv::Log::Error("[DataManager] The profile is not saved this run: " + store.StatusMessage());
        unsavedReported = true;
        return false;
    }
    store.SetString(PLAYER_DATA_KEY, ToJsonText(PlayerDataSave::FromPlayerData(playerData)));
    return store.Flush();
}

void DataManager::ResetData() {
    // The replacement stands in memory even if the save after it is refused.
    ReplaceProfile(CreateNewPlayer());
    SaveData();
}

void DataManager::ReplaceProfile(PlayerData player) {
    if (profileReady) {
        // Measured before playerData is overwritten, and widened to 64 bits before subtracting so
        // the difference cannot overflow 32 bits. Replacing 250 crystals with a new player's 100
        // adds -150 to crystalShift; later replacements add to the same totals. Without a profile
        // in memory there is no old balance to compare with.
        cashShift += static_cast<int64_t>(player.Cash) - static_cast<int64_t>(playerData.Cash);
        crystalShift += static_cast<int64_t>(player.Crystal) - static_cast<int64_t>(playerData.Crystal);
    }
    playerData = std::move(player);
    // A profile put in place before Init counts as ready, so Init keeps it instead of loading the
    // stored one. The load status is not changed here.
    profileReady = true;
}

// Deduced from absence: true when a ready profile has none of the three device ids. Before loading
// the answer is false, although the ids may be empty then too.
bool DataManager::IsConnectFacebook() const {
    return profileReady && playerData.androidID.empty() && playerData.iosID.empty() &&
           playerData.deviceID.empty();
}

void DataManager::ChangeNameRanking(int64_t uuid, const std::string& name) {
    for (std::vector<UserRanking>* list : {&rankingData, &rankingFBData}) {
        for (UserRanking& entry : *list) {
            if (entry.uuid == uuid) {
                entry.name = name;
                // Leaves the inner loop only, so the second list is still searched. Within a list
                // the first entry with this uuid is renamed.
                break;
            }
        }
    }
}

void DataManager::Start() {
    started = true;
    SettlePendingInstallOffers();
}

// The application's own events save quietly: before the profile is loaded
// there is nothing of the player's to write.
void DataManager::OnApplicationQuit() {
    if (profileReady) SaveData();
}

// Saved on losing focus as well: on a desktop that is the moment the player
// walks away, and the process may be killed without a pause or a quit.
void DataManager::OnApplicationFocus(bool /*focused*/) {
    if (profileReady) SaveData();
}

void DataManager::OnApplicationPause(bool paused) {
    // Saves on entering the pause; resuming writes nothing.
    if (paused && profileReady) SaveData();
}

}  // namespace quelvar
