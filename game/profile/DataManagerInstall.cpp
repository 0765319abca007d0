// The data manager's part in the shop's installation offers: settling offers
// left pending by the last run, and watching for a promoted game to arrive.
#include "engine/core/Log.h"
#include "game/profile/DataManager.h"
#include "game/profile/ProfileSeams.h"
#include "game/profile/SecurePrefs.h"

namespace quelvar {

bool DataManager::IsCheckInstallApp(const std::string& packageName) const {
    return ProfileSeams::IsPackageInstalled(packageName);
}

void DataManager::SettlePendingInstallOffers() {
    if (installOffersSettled || !started || !profileReady) return;
    installOffersSettled = true;
    qv::EncryptedPrefs& store = SecurePrefs::Store();
    for (const InstallOffer& offer : InstallOffers()) {
        if (!store.GetBool(offer.CheckKey())) continue;
        if (IsCheckInstallApp(offer.packageName())) {
            // Unpayable now (no menu shell to take the crystals): the check
            // stays set, so the next start settles it.
            PayInstallReward(offer);
        } else {
            store.SetBool(offer.CheckKey(), false);  // the offer can be taken again
            store.Flush();
        }
    }
}

bool DataManager::PayInstallReward(const InstallOffer& offer) {
    qv::EncryptedPrefs& store = SecurePrefs::Store();
    if (store.GetBool(offer.PaidKey())) {
        // Paid already (by another watch of the same offer): never twice.
        store.SetBool(offer.CheckKey(), false);
        store.Flush();
        return true;
    }
    if (!ProfileSeams::CanAddCrystal()) return false;
    store.SetBool(offer.CheckKey(), false);
    store.SetBool(offer.PaidKey(), true);
    ProfileSeams::AddCrystal(InstallOffer::REWARD_CRYSTALS, true);
    SaveData();
    return true;
}

void DataManager::CheckInstallApp(const std::string& packageName) {
    const InstallOffer* offer = FindInstallOffer(packageName);
    if (offer == nullptr) {
        // Nothing could ever be paid for it, so there is nothing to watch.
        qv::Log::Error("[DataManager] No installation offer promotes " + packageName);
        return;
    }
    std::string name = "CheckInstallApp" + offer->PaidKey();
    if (IsRoutineRunning(name)) return;  // one watch per offer
    StartRoutine(name, WatchInstall(*offer));
}

qv::Routine DataManager::WatchInstall(InstallOffer offer) {
    co_await qv::NextFrame();
    while (!IsCheckInstallApp(offer.packageName())) co_await qv::WaitForSeconds(1.0f);
    while (!PayInstallReward(offer)) co_await qv::WaitForSeconds(1.0f);
    ProfileSeams::RefreshShopIfShown();
}

}  // namespace quelvar
