// The endpoints of the game server, in the order of their table. Paths, field
// names and which endpoints carry the account secret come from the wire
// contract; the fields go on the wire in the order they are added here.
#include <algorithm>
#include <utility>

#include "game/net/Client.h"
#include "game/net/GameRequest.h"
#include "game/net/RespondChecker.h"
#include "game/profile/DataManager.h"
#include "wire/GameWire.h"

namespace quelvar {
namespace {
using Action = Client::Action;

DataManager* Data() { return DataManager::instance(); }

std::string Field(std::string_view name) { return std::string(name); }

// Null without a data manager; the callers below then fall back to a default value or
// UUID_DEFAULT. The pointer leads into the live profile, not to a copy.
const PlayerData* Profile() {
    DataManager* data = Data();
    return data != nullptr ? &data->playerData : nullptr;
}

void Run(const Action& action) {
    // Calling an empty std::function throws, and callers may pass nullptr.
    if (action) action();
}

// POSTs one endpoint; on ErrorCode 0 applies the reply, then runs onSucess.
template <typename T>
void Post(const wire::Endpoint& endpoint, HttpParams params, std::function<void(T&)> apply, Action onSucess,
          URLRequest::Callback onFailed = nullptr) {
    // The endpoint's own fields are already in params, so the secret lands last. A method that
    // goes through Post must not add it too, or it would be sent twice.
    if (endpoint.needsSecret) Client::AddSecret(params);
    GameRequest::Request(
        std::string(endpoint.path), HttpMehod::POST, std::move(params),
        [apply = std::move(apply), onSucess = std::move(onSucess)](URLRequest& request) {
            RespondChecker::Validate<T>(request, [&](int code, T& reply) {
                // Any other code ends here: nothing is applied and neither onSucess nor onFailed
                // is run by this handler.
                if (code != static_cast<int>(GameErrorCode::OK)) return;
                // Applied before onSucess, so the caller's callback already finds the new data in
                // the data manager. Endpoints whose reply brings nothing to store pass nullptr.
                if (apply) apply(reply);
                Run(onSucess);
            });
        },
        std::move(onFailed), GameRequest::Mode::Normal);
}

// Adapts a callback without arguments to one that receives the request. An empty one stays empty
// instead of being wrapped in a lambda that would throw when called.
URLRequest::Callback Ignoring(Action onFail) {
    if (!onFail) return nullptr;
    return [onFail = std::move(onFail)](URLRequest&) { onFail(); };
}

void RemoveZeroCash(std::vector<UserRanking>& list) {
    // Goes from the back, so an erase shifts only entries already checked: cash 5, 0, 0, 3 loses
    // index 2, then index 1, and leaves 5, 3. The test comes before the decrement takes effect, so
    // the unsigned index ends the loop at 0, and an empty list never enters it.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i].cash == 0) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// The member pointer picks which of the data manager's lists is replaced. The reply's list is
// moved from, so it must not be read afterwards; an empty one empties the stored list.
void SetRanking(std::vector<UserRanking> DataManager::*list, std::vector<UserRanking>& reply) {
    if (DataManager* data = Data()) data->*list = std::move(reply);
}

qv::ObscuredInt Cash() { return Profile() != nullptr ? Profile()->Cash : qv::ObscuredInt{}; }
qv::ObscuredInt Crystal() { return Profile() != nullptr ? Profile()->Crystal : qv::ObscuredInt{}; }
qv::ObscuredInt BestScore() { return Profile() != nullptr ? Profile()->BestScore : qv::ObscuredInt{}; }

// Has to be taken when the request is built, which is why the callers do it in the lambda's
// capture. If crystals go from 100 to 130 in flight, only a baseline from before shows the 30 as a
// local gain.
SyncBaseline Baseline() {
    DataManager* data = Data();
    return data != nullptr ? data->CaptureSyncBaseline() : SyncBaseline{};
}
}  // namespace

HttpParams Client::WithUuid() {
    HttpParams params;
    // Added first, so the account number leads the fields on the wire; without a data manager it
    // is UUID_DEFAULT.
    params.Add(Field(wire::field::kUuid), Profile() != nullptr ? Profile()->uuid : UUID_DEFAULT);
    return params;
}

void Client::AddSecret(HttpParams& params) {
    // StoredSecret also answers empty when the kept secret belongs to another account. The field
    // is then left out, not sent blank.
    const std::string secret = StoredSecret(Profile() != nullptr ? Profile()->uuid : UUID_DEFAULT);
    if (!secret.empty()) params.Add(Field(wire::field::kSecret), secret);
}

void Client::CheckIDMethod(Platform platformValue, const std::string& userID, const std::string& userName,
                           Action onSucess) {
    HttpParams params;
    // No account number goes along: this call is made when there is none yet, or when its secret
    // is gone, and the identity has to find the account.
    params.Add(Field(wire::field::kId), userID).Add(Field(wire::field::kPlatform), std::string(PlatformName(platformValue))).Add(Field(wire::field::kName), userName);
    Post<PlayerJson>(
        wire::kCheckIdentify, std::move(params),
        [baseline = Baseline()](PlayerJson& reply) {
            // Adopting moves the profile out of the reply, so only the ranking list is read after
            // it. The rankings are stored even when the profile is turned down for lacking an
            // account number.
            if (Client* client = Client::instance()) client->AdoptReplyProfile(reply, baseline);
            SetRanking(&DataManager::rankingData, reply.rankingData);
        },
        std::move(onSucess));
}

void Client::GetDataPlayerByUUID(Action onSucess) {
    HttpParams params = WithUuid();
    Post<PlayerJson>(
        wire::kGetDataPlayerByUUID, std::move(params),
        [baseline = Baseline()](PlayerJson& reply) {
            const bool newDate = reply.newDate;
            if (Client* client = Client::instance()) client->AdoptReplyProfile(reply, baseline);
            SetRanking(&DataManager::rankingData, reply.rankingData);
            // The spin flags are raised after the adoption, so the adopted profile can't overwrite
            // them. Without newDate they are left as they are.
            if (newDate) {
                if (DataManager* data = Data()) {
                    data->SetisFreeSpinCrystal(true);
                    data->SetisVideoSpinCrystal(true);
                }
            }
        },
        std::move(onSucess));
}

void Client::GetRankingFacebook(const std::string& listFriends, Action onSucess) {
    HttpParams params;
    params.Add(Field(wire::field::kListFriends), listFriends);
    Post<RankingJSON>(
        wire::kGetRankingFacebook, std::move(params),
        [](RankingJSON& reply) {
            SetRanking(&DataManager::rankingFBData, reply.rankingFBData);
            SetRanking(&DataManager::rankingData, reply.rankingData);
        },
        std::move(onSucess));
}

void Client::GetTopCrystalAndCash(Action onSucess, Action onFail) {
    Post<TopCrystalAndCashJSON>(
        wire::kGetTopCrystalAndCash, WithUuid(),
        [](TopCrystalAndCashJSON& reply) {
            SetRanking(&DataManager::rankingCrystalData, reply.rankingCrystalData);
            SetRanking(&DataManager::rankingCashData, reply.rankingCashData);
            // Filters the stored list, since the reply's was moved away. The crystal ranking keeps
            // its players without cash.
            if (DataManager* data = Data()) RemoveZeroCash(data->rankingCashData);
        },
        std::move(onSucess), Ignoring(std::move(onFail)));
}

void Client::GetTopCrystal(Action onSucess, RequestAction onFail) {
    Post<TopUserJSON>(
        wire::kGetTopCrystal, WithUuid(),
        [](TopUserJSON& reply) { SetRanking(&DataManager::rankingCrystalData, reply.rankingData); },
        std::move(onSucess), std::move(onFail));
}

void Client::GetTopCash(Action onSucess, RequestAction onFail) {
    Post<TopUserJSON>(
        wire::kGetTopCash, WithUuid(),
        [](TopUserJSON& reply) {
            SetRanking(&DataManager::rankingCashData, reply.rankingData);
            if (DataManager* data = Data()) RemoveZeroCash(data->rankingCashData);
        },
        std::move(onSucess), std::move(onFail));
}

void Client::FaceBookConnect(const std::string& fbID, const std::string& lastName, const std::string& firstName,
                             Action onSucess, Action onFail) {
    HttpParams params = WithUuid();
    params.Add(Field(wire::field::kFbID), fbID).Add(Field(wire::field::kLastName), lastName).Add(Field(wire::field::kFirstName), firstName);
    Post<PlayerJson>(
        wire::kFaceBookConnect, std::move(params),
        [baseline = Baseline()](PlayerJson& reply) {
            // The baseline matters here as at sign-in: the reply carries a whole profile that
            // would otherwise replace what was earned meanwhile.
            if (Client* client = Client::instance()) client->AdoptReplyProfile(reply, baseline);
        },
        std::move(onSucess), Ignoring(std::move(onFail)));
}

void Client::ChangeName(const std::string& lastName, const std::string& firstName, Action onSucess) {
    HttpParams params = WithUuid();
    params.Add(Field(wire::field::kLastName), lastName).Add(Field(wire::field::kFirstName), firstName);
    // With no apply step the profile in the reply is not adopted, so the new name does not reach
    // the local profile through this call.
    Post<PlayerJson>(wire::kChangeName, std::move(params), nullptr, std::move(onSucess));
}

void Client::TransferAccount(const std::string& data, Action onSucess) {
    HttpParams params;
    params.Add(Field(wire::field::kData), data);
    Post<RankingJSON>(
        wire::kTransferAccount, std::move(params),
        [](RankingJSON& reply) {
            SetRanking(&DataManager::rankingFBData, reply.rankingFBData);
            SetRanking(&DataManager::rankingData, reply.rankingData);
        },
        std::move(onSucess));
}

void Client::PostScore(Action onSucess) {
    HttpParams params = WithUuid();
    // All three are read at the moment of the call, so a new best score must be in the profile
    // first: with 900 stored and 1200 just reached, 900 would go out.
    params.Add(Field(wire::field::kBestScore), BestScore()).Add(Field(wire::field::kCash), Cash()).Add(Field(wire::field::kCrystal), Crystal());
    Post<RankingJSON>(
        wire::kPostScore, std::move(params),
        [](RankingJSON& reply) { SetRanking(&DataManager::rankingData, reply.rankingData); }, std::move(onSucess));
}

void Client::SynsCash(Action onSucess) {
    HttpParams params = WithUuid();
    // The balance itself is sent, not the change: after spending 200 of 500 the field says 300.
    params.Add(Field(wire::field::kCash), Cash());
    Post<BaseJSON>(wire::kSynsCash, std::move(params), nullptr, std::move(onSucess));
}

void Client::SyncCashAndCrystal(Action onSucess) {
    HttpParams params = WithUuid();
    params.Add(Field(wire::field::kCash), Cash()).Add(Field(wire::field::kCrystal), Crystal());
    Post<BaseJSON>(wire::kSyncCashAndCrystal, std::move(params), nullptr, std::move(onSucess));
}

void Client::BuyFullItem(Action onSucess) {
    HttpParams params = WithUuid();
    Post<BaseJSON>(wire::kBuyFullItem, std::move(params), nullptr, std::move(onSucess));
}

void Client::SyncCrystal(Action onSucess) {
    HttpParams params = WithUuid();
    // Spend or add before calling, as the revive dialog does; a later change needs another call.
    params.Add(Field(wire::field::kCrystal), Crystal());
    Post<BaseJSON>(wire::kSyncCrystal, std::move(params), nullptr, std::move(onSucess));
}

void Client::ChangeMedalSlot(int medalId, int slotID, Action onSucess) {
    HttpParams params = WithUuid();
    // Brace initialisation refuses a narrowing conversion at compile time, which pins these fields
    // to 32 bits.
    params.Add(Field(wire::field::kMedalId), int32_t{medalId}).Add(Field(wire::field::kSlotID), int32_t{slotID});
    Post<BaseJSON>(wire::kChangeMedalSlot, std::move(params), nullptr, std::move(onSucess));
}

void Client::RemoveMedalSlot(int medalId, Action onSucess) {
    HttpParams params = WithUuid();
    params.Add(Field(wire::field::kMedalId), int32_t{medalId});
    Post<BaseJSON>(wire::kRemoveMedalSlot, std::move(params), nullptr, std::move(onSucess));
}

void Client::BuyItem(int type, int id, Action onSucess) {
    HttpParams params = WithUuid();
    params.Add(Field(wire::field::kType), int32_t{type}).Add(Field(wire::field::kId), int32_t{id});
    Post<BaseJSON>(wire::kBuyItem, std::move(params), nullptr, std::move(onSucess));
}

// Bypasses Post, which would drop a refusal without telling the caller. Nothing is applied from
// the reply, so recording the unlocked medal is left to onSucess.
void Client::UnlockMedal(int medalID, uint8_t type, int price, Action onSucess, Action onFail) {
    HttpParams params = WithUuid();
    params.Add(Field(wire::field::kMedalId), int32_t{medalID}).Add(Field(wire::field::kType), type).Add(Field(wire::field::kPrice), int32_t{price});
    // Post isn't there to do it, so the secret is added by hand, after the last field of the
    // endpoint.
    AddSecret(params);
    // The one endpoint whose refusal reaches its caller.
    GameRequest::Request(
        std::string(wire::kUnlockMedal.path), HttpMehod::POST, std::move(params),
        [onSucess, onFail](URLRequest& request) {
            RespondChecker::Validate<BaseJSON>(request, [&](int code, BaseJSON&) {
                // Every code but OK counts as a refusal. onFail is copied rather than moved
                // because the request's own failure, through Ignoring, ends in the same callback.
                Run(code == static_cast<int>(GameErrorCode::OK) ? onSucess : onFail);
            });
        },
        Ignoring(onFail), GameRequest::Mode::Normal);
}

void Client::ClaimDailyBonus(Action onSucess) {
    HttpParams params = WithUuid();
    // The reply changes nothing locally; whatever the claim should show or grant belongs in
    // onSucess.
    Post<BaseJSON>(wire::kClaimDailyBonus, std::move(params), nullptr, std::move(onSucess));
}

}  // namespace quelvar
