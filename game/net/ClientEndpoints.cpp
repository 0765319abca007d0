// The endpoints of the game server, in the order of their table: the form
// fields of each go on the wire in the order they are added here.
#include <algorithm>
#include <utility>

#include "game/net/Client.h"
#include "game/net/GameRequest.h"
#include "game/net/RespondChecker.h"
#include "game/profile/DataManager.h"

namespace quelvar {
namespace {
using Action = Client::Action;

DataManager* Data() { return DataManager::instance(); }

const PlayerData* Profile() {
    DataManager* data = Data();
    return data != nullptr ? &data->playerData : nullptr;
}

void Run(const Action& action) {
    if (action) action();
}

// POSTs one endpoint; on ErrorCode 0 applies the reply, then runs onSucess.
template <typename T>
void Post(const char* path, HttpParams params, std::function<void(T&)> apply, Action onSucess,
          URLRequest::Callback onFailed = nullptr) {
    GameRequest::Request(
        path, HttpMehod::POST, std::move(params),
        [apply = std::move(apply), onSucess = std::move(onSucess)](URLRequest& request) {
            RespondChecker::Validate<T>(request, [&](int code, T& reply) {
                if (code != static_cast<int>(GameErrorCode::OK)) return;
                if (apply) apply(reply);
                Run(onSucess);
            });
        },
        std::move(onFailed), GameRequest::Mode::Normal);
}

URLRequest::Callback Ignoring(Action onFail) {
    if (!onFail) return nullptr;
    return [onFail = std::move(onFail)](URLRequest&) { onFail(); };
}

void RemoveZeroCash(std::vector<UserRanking>& list) {
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i].cash == 0) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void SetRanking(std::vector<UserRanking> DataManager::*list, std::vector<UserRanking>& reply) {
    if (DataManager* data = Data()) data->*list = std::move(reply);
}

qv::ObscuredInt Cash() { return Profile() != nullptr ? Profile()->Cash : qv::ObscuredInt{}; }
qv::ObscuredInt Crystal() { return Profile() != nullptr ? Profile()->Crystal : qv::ObscuredInt{}; }
qv::ObscuredInt BestScore() { return Profile() != nullptr ? Profile()->BestScore : qv::ObscuredInt{}; }

SyncBaseline Baseline() {
    DataManager* data = Data();
    return data != nullptr ? data->CaptureSyncBaseline() : SyncBaseline{};
}
}  // namespace

HttpParams Client::WithUuid() {
    HttpParams params;
    params.Add("uuid", Profile() != nullptr ? Profile()->uuid : UUID_DEFAULT);
    return params;
}

void Client::AddSecret(HttpParams& params) {
    const std::string secret = StoredSecret(Profile() != nullptr ? Profile()->uuid : UUID_DEFAULT);
    if (!secret.empty()) params.Add(SECRET_FIELD, secret);
}

void Client::CheckIDMethod(Platform platformValue, const std::string& userID, const std::string& userName,
                           Action onSucess) {
    HttpParams params;
    params.Add("id", userID).Add("platform", std::string(PlatformName(platformValue))).Add("name", userName);
    Post<PlayerJson>(
        "CheckIdentify", std::move(params),
        [baseline = Baseline()](PlayerJson& reply) {
            if (Client* client = Client::instance()) client->AdoptReplyProfile(reply, baseline);
            SetRanking(&DataManager::rankingData, reply.rankingData);
        },
        std::move(onSucess));
}

void Client::GetDataPlayerByUUID(Action onSucess) {
    HttpParams params = WithUuid();
    AddSecret(params);
    Post<PlayerJson>(
        "GetDataPlayerByUUID", std::move(params),
        [baseline = Baseline()](PlayerJson& reply) {
            const bool newDate = reply.newDate;
            if (Client* client = Client::instance()) client->AdoptReplyProfile(reply, baseline);
            SetRanking(&DataManager::rankingData, reply.rankingData);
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
    params.Add("listFriends", listFriends);
    Post<RankingJSON>(
        "GetRankingFacebook", std::move(params),
        [](RankingJSON& reply) {
            SetRanking(&DataManager::rankingFBData, reply.rankingFBData);
            SetRanking(&DataManager::rankingData, reply.rankingData);
        },
        std::move(onSucess));
}

void Client::GetTopCrystalAndCash(Action onSucess, Action onFail) {
    Post<TopCrystalAndCashJSON>(
        "GetTopCrystalAndCash", WithUuid(),
        [](TopCrystalAndCashJSON& reply) {
            SetRanking(&DataManager::rankingCrystalData, reply.rankingCrystalData);
            SetRanking(&DataManager::rankingCashData, reply.rankingCashData);
            if (DataManager* data = Data()) RemoveZeroCash(data->rankingCashData);
        },
        std::move(onSucess), Ignoring(std::move(onFail)));
}

void Client::GetTopCrystal(Action onSucess, RequestAction onFail) {
    Post<TopUserJSON>(
        "GetTopCrystal", WithUuid(),
        [](TopUserJSON& reply) { SetRanking(&DataManager::rankingCrystalData, reply.rankingData); },
        std::move(onSucess), std::move(onFail));
}

void Client::GetTopCash(Action onSucess, RequestAction onFail) {
    Post<TopUserJSON>(
        "GetTopCash", WithUuid(),
        [](TopUserJSON& reply) {
            SetRanking(&DataManager::rankingCashData, reply.rankingData);
            if (DataManager* data = Data()) RemoveZeroCash(data->rankingCashData);
        },
        std::move(onSucess), std::move(onFail));
}

void Client::FaceBookConnect(const std::string& fbID, const std::string& lastName, const std::string& firstName,
                             Action onSucess, Action onFail) {
    HttpParams params = WithUuid();
    params.Add("fbID", fbID).Add("lastName", lastName).Add("firstName", firstName);
    AddSecret(params);
    Post<PlayerJson>(
        "FaceBookConnect", std::move(params),
        [baseline = Baseline()](PlayerJson& reply) {
            if (Client* client = Client::instance()) client->AdoptReplyProfile(reply, baseline);
        },
        std::move(onSucess), Ignoring(std::move(onFail)));
}

void Client::ChangeName(const std::string& lastName, const std::string& firstName, Action onSucess) {
    HttpParams params = WithUuid();
    params.Add("lastName", lastName).Add("firstName", firstName);
    AddSecret(params);
    Post<PlayerJson>("ChangeName", std::move(params), nullptr, std::move(onSucess));
}

void Client::TransferAccount(const std::string& data, Action onSucess) {
    HttpParams params;
    params.Add("data", data);
    Post<RankingJSON>(
        "TransferAccount", std::move(params),
        [](RankingJSON& reply) {
            SetRanking(&DataManager::rankingFBData, reply.rankingFBData);
            SetRanking(&DataManager::rankingData, reply.rankingData);
        },
        std::move(onSucess));
}

void Client::PostScore(Action onSucess) {
    HttpParams params = WithUuid();
    params.Add("bestScore", BestScore()).Add("cash", Cash()).Add("crystal", Crystal());
    AddSecret(params);
    Post<RankingJSON>(
        "PostScore", std::move(params),
        [](RankingJSON& reply) { SetRanking(&DataManager::rankingData, reply.rankingData); }, std::move(onSucess));
}

void Client::SynsCash(Action onSucess) {
    HttpParams params = WithUuid();
    params.Add("cash", Cash());
    AddSecret(params);
    Post<BaseJSON>("SynsCash", std::move(params), nullptr, std::move(onSucess));
}

void Client::SyncCashAndCrystal(Action onSucess) {
    HttpParams params = WithUuid();
    params.Add("cash", Cash()).Add("crystal", Crystal());
    AddSecret(params);
    Post<BaseJSON>("SyncCashAndCrystal", std::move(params), nullptr, std::move(onSucess));
}

void Client::BuyFullItem(Action onSucess) {
    HttpParams params = WithUuid();
    AddSecret(params);
    Post<BaseJSON>("BuyFullItem", std::move(params), nullptr, std::move(onSucess));
}

void Client::SyncCrystal(Action onSucess) {
    HttpParams params = WithUuid();
    params.Add("crystal", Crystal());
    AddSecret(params);
    Post<BaseJSON>("SyncCrystal", std::move(params), nullptr, std::move(onSucess));
}

void Client::ChangeMedalSlot(int medalId, int slotID, Action onSucess) {
    HttpParams params = WithUuid();
    params.Add("medalId", int32_t{medalId}).Add("slotID", int32_t{slotID});
    AddSecret(params);
    Post<BaseJSON>("ChangeMedalSlot", std::move(params), nullptr, std::move(onSucess));
}

void Client::RemoveMedalSlot(int medalId, Action onSucess) {
    HttpParams params = WithUuid();
    params.Add("medalId", int32_t{medalId});
    AddSecret(params);
    Post<BaseJSON>("RemoveMedalSlot", std::move(params), nullptr, std::move(onSucess));
}

void Client::BuyItem(int type, int id, Action onSucess) {
    HttpParams params = WithUuid();
    params.Add("type", int32_t{type}).Add("id", int32_t{id});
    AddSecret(params);
    Post<BaseJSON>("BuyItem", std::move(params), nullptr, std::move(onSucess));
}

void Client::UnlockMedal(int medalID, uint8_t type, int price, Action onSucess, Action onFail) {
    HttpParams params = WithUuid();
    params.Add("medalId", int32_t{medalID}).Add("type", type).Add("price", int32_t{price});
    AddSecret(params);
    // The one endpoint whose refusal reaches its caller.
    GameRequest::Request(
        "UnlockMedal", HttpMehod::POST, std::move(params),
        [onSucess, onFail](URLRequest& request) {
            RespondChecker::Validate<BaseJSON>(request, [&](int code, BaseJSON&) {
                Run(code == static_cast<int>(GameErrorCode::OK) ? onSucess : onFail);
            });
        },
        Ignoring(onFail), GameRequest::Mode::Normal);
}

void Client::ClaimDailyBonus(Action onSucess) {
    HttpParams params = WithUuid();
    AddSecret(params);
    Post<BaseJSON>("ClaimDailyBonus", std::move(params), nullptr, std::move(onSucess));
}

}  // namespace quelvar
