#pragma once
// The game server's protocol: one method per endpoint. Each collects its
// parameters from the profile at the moment of the call, starts one POST
// through GameRequest, checks the reply (RespondChecker), applies it to the
// data manager on ErrorCode 0 and then runs the caller's callback; code 1 is
// ignored (UnlockMedal alone runs onFail for it). Every callback may be empty.
//
// Sign-in at start-up (Authenticate):
//   profile has an account number  -> GetDataPlayerByUUID (when its secret is
//                                     kept; without it the reload would be
//                                     refused, so the identity signs in again)
//   else the platform game service -> CheckIdentify(ANDROID, its id, its name)
//        (unless it fails or answers the placeholder id "1000")
//   else the device identity       -> CheckIdentify(DEVICE, device id, "Player" + 1000..9999)
//
// Profiles that replies bring back are adopted with the local gains made
// while the request was in flight (DataManager::SyncData with a baseline);
// what the merge kept is reported to the server at once.
//
// Writes carry the account's secret, issued by the server at sign-in and
// kept in the encrypted store (never in the profile), as a last form field.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "game/base/SingletonBehaviour.h"
#include "game/net/HttpParams.h"
#include "game/net/URLRequest.h"

namespace quelvar {

struct PlayerJson;
struct SyncBaseline;

class Client : public SingletonBehaviour<Client> {
public:
    enum class Platform { FACEBOOK = 0, IOS = 1, ANDROID = 2, DEVICE = 3 };
    static const char* PlatformName(Platform platform);

    static constexpr int64_t UUID_DEFAULT = 0;
    // The platform game service's id that stands for "no real account".
    static constexpr const char* PLACEHOLDER_USER_ID = "1000";
    // Where the secret is kept in the encrypted store, with the account it belongs to.
    static constexpr const char* SECRET_KEY = "AccountSecret";
    static constexpr const char* SECRET_UUID_KEY = "AccountSecretUUID";

    using Action = std::function<void()>;
    using RequestAction = std::function<void(URLRequest&)>;

    Platform platform() const { return Platform::ANDROID; }
    bool isAuthenticate = false;

    void Awake() override;
    void OnDestroy() override;

    // --- sign-in ---
    void Authenticate();
    void ReAuthenticate();
    void OnAuthenticate(Platform platform, const std::string& userID, const std::string& userName);

    // --- endpoints ---
    void CheckIDMethod(Platform platform, const std::string& userID, const std::string& userName, Action onSucess);
    void GetDataPlayerByUUID(Action onSucess);
    void GetRankingFacebook(const std::string& listFriends, Action onSucess);
    void GetTopCrystalAndCash(Action onSucess, Action onFail);
    void GetTopCrystal(Action onSucess, RequestAction onFail);
    void GetTopCash(Action onSucess, RequestAction onFail);
    void FaceBookConnect(const std::string& fbID, const std::string& lastName, const std::string& firstName,
                         Action onSucess, Action onFail);
    void ChangeName(const std::string& lastName, const std::string& firstName, Action onSucess);
    void TransferAccount(const std::string& data, Action onSucess);
    void PostScore(Action onSucess);
    void SynsCash(Action onSucess);
    void SyncCashAndCrystal(Action onSucess);
    void BuyFullItem(Action onSucess);
    void SyncCrystal(Action onSucess);
    void ChangeMedalSlot(int medalId, int slotID, Action onSucess);
    void RemoveMedalSlot(int medalId, Action onSucess);
    void BuyItem(int type, int id, Action onSucess);
    void UnlockMedal(int medalID, uint8_t type, int price, Action onSucess, Action onFail);
    void ClaimDailyBonus(Action onSucess);

    // --- network hooks (no effect of their own; raised for whoever listens) ---
    void NetworkNotAvailable(URLRequest& request);
    void NetworkWaiting();
    void NetworkFailed(URLRequest& request);
    bool IsConnectToInternet() const;

    qv::Event<URLRequest&> networkNotAvailable;
    qv::Event<> networkWaiting;
    qv::Event<URLRequest&> networkFailed;

    // The secret kept for the account `uuid` ("" when none).
    static std::string StoredSecret(int64_t uuid);
    // Appends the current account's secret as the last field (nothing
    // without an account or a secret).
    static void AddSecret(HttpParams& params);

private:
    // The device-identity sign-in of step 6.
    void SignInWithDevice();
    // Adds the account number, and returns the map for the endpoint's own fields.
    static HttpParams WithUuid();
    // Adopts a reply's profile, keeping local gains since `sentWith`, keeps its
    // secret, and reports what the merge kept.
    void AdoptReplyProfile(PlayerJson& reply, const SyncBaseline& sentWith);
    static void KeepSecret(int64_t uuid, const std::string& secret);
};

}  // namespace quelvar
