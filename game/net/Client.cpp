// The client's sign-in, its network hooks and the account secret.
#include "game/net/Client.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/GameService.h"
#include "game/net/GameJSON.h"
#include "game/profile/DataManager.h"
#include "game/profile/ProfileSeams.h"
#include "game/profile/SecurePrefs.h"
#include "wire/GameWire.h"

namespace quelvar {

const char* Client::PlatformName(Platform platform) {
    // The member's name as the wire writes it (the names are spelled once, there).
    switch (platform) {
        case Platform::FACEBOOK: return wire::platform::kFacebook.data();
        case Platform::IOS: return wire::platform::kIos.data();
        case Platform::ANDROID: return wire::platform::kAndroid.data();
        case Platform::DEVICE: return wire::platform::kDevice.data();
    }
    return wire::platform::kDevice.data();
}

void Client::Awake() {
    ProfileSeams::buyFullItem = [] {
        if (Client* client = Client::instance()) client->BuyFullItem(nullptr);
    };
}

void Client::OnDestroy() { ProfileSeams::buyFullItem = nullptr; }

void Client::Authenticate() {
    if (isAuthenticate) return;
    DataManager* data = DataManager::instance();
    if (data != nullptr && data->playerData.uuid != UUID_DEFAULT) {
        if (!StoredSecret(data->playerData.uuid).empty()) {
            GetDataPlayerByUUID(nullptr);
            return;
        }
        // The server refuses a reload without the account's secret (a profile
        // kept from before secrets, or a lost store): sign in by identity
        // again, which finds the same account and issues a new one.
        qv::Log::Message("[Client] No secret kept for the account; signing in again");
    }
    qv::Ref<Client> self(this);
    qv::GameService::Authenticate([self](bool success, const std::string& userId, const std::string& userName) {
        Client* client = self.Get();
        if (client == nullptr) return;
        if (success) {
            client->isAuthenticate = true;
            qv::Log::Message("Authenticated");
            if (userId != PLACEHOLDER_USER_ID) {
                client->CheckIDMethod(Platform::ANDROID, userId, userName, nullptr);
                return;
            }
        } else {
            qv::Log::Message("Failed to authenticate");
        }
        client->SignInWithDevice();
    });
}

void Client::SignInWithDevice() {
    // The visual stream: a sign-in must not move the battle's random sequence.
    const int number = qv::Random::Visual().Range(1000, 10000);
    CheckIDMethod(Platform::DEVICE, qv::Device::UniqueIdentifier(), "Player" + std::to_string(number), nullptr);
}

void Client::ReAuthenticate() {
    isAuthenticate = false;
    Authenticate();
}

void Client::OnAuthenticate(Platform platformValue, const std::string& userID, const std::string& userName) {
    CheckIDMethod(platformValue, userID, userName, nullptr);
}

void Client::NetworkNotAvailable(URLRequest& request) { networkNotAvailable.Invoke(request); }
void Client::NetworkWaiting() { networkWaiting.Invoke(); }
void Client::NetworkFailed(URLRequest& request) { networkFailed.Invoke(request); }

bool Client::IsConnectToInternet() const {
    return qv::Device::InternetReachability() != qv::NetworkReachability::NotReachable;
}

void Client::AdoptReplyProfile(PlayerJson& reply, const SyncBaseline& sentWith) {
    DataManager* data = DataManager::instance();
    if (data == nullptr) return;
    // A profile without an account number is no server profile: adopting it
    // would replace the player's balances with nothing.
    if (reply.playerData.uuid == UUID_DEFAULT) {
        qv::Log::Error("[Client] The server's reply carries no account; the local profile is kept");
        return;
    }
    const int64_t uuid = reply.playerData.uuid;
    const SyncMerge merge = data->SyncData(std::move(reply.playerData), sentWith);
    if (!reply.secret.empty()) KeepSecret(uuid, reply.secret);
    // The server has not seen what the merge kept: tell it now.
    if (merge.balancesKept) SyncCashAndCrystal(nullptr);
    if (merge.scoreKept) PostScore(nullptr);
}

void Client::KeepSecret(int64_t uuid, const std::string& secret) {
    qv::EncryptedPrefs& store = SecurePrefs::Store();
    store.SetString(SECRET_KEY, secret);
    store.SetString(SECRET_UUID_KEY, std::to_string(uuid));
    store.Flush();
}

std::string Client::StoredSecret(int64_t uuid) {
    if (uuid == UUID_DEFAULT) return {};
    qv::EncryptedPrefs& store = SecurePrefs::Store();
    // A secret kept for another account (before a reset) is not this one's.
    if (store.GetString(SECRET_UUID_KEY) != std::to_string(uuid)) return {};
    return store.GetString(SECRET_KEY);
}

}  // namespace quelvar
