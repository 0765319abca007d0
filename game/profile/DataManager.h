#pragma once
// Owns the player's profile: loads it from the encrypted store at start-up (or
// creates a new player), saves it on request and whenever the application is
// paused, gains focus or quits, and adopts the game server's copy. Also holds
// the coming battle's support-item flags, the ranking lists the server sends,
// a few values kept directly in the store, and the installation offers' rewards.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/Obscured.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/routine/Routines.h"
#include "game/base/SingletonBehaviour.h"
#include "game/profile/InstallOffer.h"
#include "game/profile/LocalDateTime.h"
#include "game/profile/PlayerData.h"
#include "game/profile/PlayerDataSave.h"
#include "game/profile/SyncBaseline.h"
#include "game/profile/UserRanking.h"

namespace quelvar {

// How the profile came to be, for the game to ask after start-up. The store's
// own status (StoreStatus) says more about its files.
enum class ProfileLoadStatus {
    NotLoaded,              // Init has not run yet
    NewPlayer,              // nothing was stored: a first launch
    Loaded,                 // the stored profile was read
    DamagedNewPlayer,       // the stored profile was unreadable: kept aside, new player
    RestoredFromBackup,     // the store's file was damaged, foreign or missing: the backup's profile was read
    StoreDamagedNewPlayer,  // the store's files were damaged or held no profile: set aside, new player
    StoreUnusable,          // the store cannot be used this run (another cipher key, unreadable files):
                            // they are untouched, a new player plays and nothing is saved
};

const char* ProfileLoadStatusName(ProfileLoadStatus status);

class DataManager : public SingletonBehaviour<DataManager> {
public:
    static constexpr int64_t UUID_DEFAULT = 0;

    // --- profile ---
    void Init(std::function<void()> callback);
    // Writes the profile under "PLAYER_DATA" and flushes the store. Refused
    // (false, logged) before the profile is loaded, so an empty profile never
    // replaces the stored one.
    bool SaveData();
    void ResetData();
    static PlayerData CreateNewPlayer();
    // Medal 1, unlocked, in `slot` (0: not equipped).
    static Medal StarterMedal(int32_t slot);
    // Adopts a server profile: the server's values win.
    void SyncData(PlayerDataSave snapshot);
    // The same, keeping the local gains made since `sentWith` was captured
    // (see SyncBaseline.h); says what it kept.
    SyncMerge SyncData(PlayerDataSave snapshot, const SyncBaseline& sentWith);
    // The profile as a request that may bring back a server profile leaves.
    SyncBaseline CaptureSyncBaseline() const;

    bool IsProfileReady() const { return profileReady; }
    ProfileLoadStatus ProfileStatus() const { return profileStatus; }
    // The key the unreadable profile text was kept under (empty if none).
    const std::string& DamagedProfileKey() const { return damagedProfileKey; }
    // What the encrypted store found when it opened (read by Init).
    qv::LoadStatus StoreStatus() const { return storeStatus; }
    const std::string& StoreMessage() const { return storeMessage; }

    // The account is known to the server only by its social-network id.
    bool IsConnectFacebook() const;

    // --- rankings ---
    void ChangeNameRanking(int64_t uuid, const std::string& name);

    // --- installation offers ---
    void CheckInstallApp(const std::string& packageName);
    bool IsCheckInstallApp(const std::string& packageName) const;

    // --- values kept directly in the encrypted store ---
    qv::ObscuredBool isFreeSpinCrystal() const;
    void SetisFreeSpinCrystal(bool value);
    qv::ObscuredBool isVideoSpinCrystal() const;
    void SetisVideoSpinCrystal(bool value);
    qv::ObscuredBool isFreeSpinCash() const;
    void SetisFreeSpinCash(bool value);
    qv::ObscuredInt languageID() const;
    void SetlanguageID(int32_t value);
    LocalDateTime DateShare() const;
    void SetDateShare(LocalDateTime value);

    // --- lifecycle ---
    void Start() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    PlayerData playerData;

    // Support items of the coming battle; never stored.
    qv::ObscuredBool isBuyBulletDrop;
    qv::ObscuredBool isFullWeapon;
    qv::ObscuredBool isBomb;
    qv::ObscuredBool isShield;
    qv::ObscuredBool isBuyHpDrop;
    qv::ObscuredBool isConvoyShip;
    qv::ObscuredBool isProtectedSat;
    qv::ObscuredBool isExtralife;
    qv::ObscuredBool isSkipWave;
    qv::ObscuredBool isFullItems;

    // Replaced whole by server replies; always lists, empty until then.
    std::vector<UserRanking> rankingData;
    std::vector<UserRanking> rankingFBData;
    std::vector<UserRanking> rankingCrystalData;
    std::vector<UserRanking> rankingCashData;

private:
    void LoadProfile();
    void AdoptProfile(PlayerData player, ProfileLoadStatus status);
    // Pending offers are settled once the manager is active and the profile loaded.
    void SettlePendingInstallOffers();
    // Pays the offer unless it was paid already; false when it cannot be paid yet.
    bool PayInstallReward(const InstallOffer& offer);
    qv::Routine WatchInstall(InstallOffer offer);
    SyncMerge Adopt(PlayerDataSave snapshot, const SyncBaseline* sentWith);
    // Replaces the profile, counting the jump of the balances as no local change.
    void ReplaceProfile(PlayerData player);

    bool profileReady = false;
    bool started = false;
    bool installOffersSettled = false;
    ProfileLoadStatus profileStatus = ProfileLoadStatus::NotLoaded;
    std::string damagedProfileKey;
    // Sums of the balance jumps made by replacing the profile (SyncBaseline.h).
    int64_t cashShift = 0;
    int64_t crystalShift = 0;
    qv::LoadStatus storeStatus = qv::LoadStatus::NewFile;
    std::string storeMessage;
    bool unsavedReported = false;
};

}  // namespace quelvar
