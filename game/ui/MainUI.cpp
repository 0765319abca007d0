#include "game/ui/MainUI.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "game/net/Client.h"
#include "game/profile/DataManager.h"
#include "game/profile/ProfileSeams.h"

namespace quelvar {

namespace {
// Adds n to a balance; false when the result went below 0 (then it is 0).
bool AddTo(qv::ObscuredInt& balance, int n) {
    const int64_t result = static_cast<int64_t>(balance) + n;
    if (result < 0) {
        balance = 0;
        return false;
    }
    balance = static_cast<int32_t>(std::min<int64_t>(result, INT32_MAX));
    return true;
}
}  // namespace

void MainUI::Setup() { setUp = true; }

void MainUI::Awake() {
    ProfileSeams::addCrystal = [](int numberCrystal, bool isSyncData) {
        if (MainUI* shell = MainUI::instance()) shell->AddCrystal(numberCrystal, isSyncData);
    };
}

void MainUI::OnDestroy() { ProfileSeams::addCrystal = nullptr; }

void MainUI::AddCash(int numberCash, bool isSyncData) {
    DataManager* data = DataManager::instance();
    if (data == nullptr || !AddTo(data->playerData.Cash, numberCash)) return;
    if (isSyncData) {
        if (Client* client = Client::instance()) client->SynsCash(nullptr);
    }
}

void MainUI::AddCrystal(int numberCrystal, bool isSyncData) {
    DataManager* data = DataManager::instance();
    if (data == nullptr || !AddTo(data->playerData.Crystal, numberCrystal)) return;
    if (isSyncData) {
        if (Client* client = Client::instance()) client->SyncCrystal(nullptr);
    }
}

void MainUI::HideMainUI() {
    if (qv::Transform* bar = topBar.Get()) bar->gameObject().SetActive(false);
}

}  // namespace quelvar
