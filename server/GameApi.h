#pragma once
// The game's endpoints: one form in, one JSON reply out. Turns fields into checked
// values (a missing field, a number out of bounds, text that is not UTF-8 get
// ErrorCode 1), calls the AccountStore, and writes the reply records.
//
//   GameApi api(store);
//   ApiReply r = api.Handle("SyncCrystal", form);   // r.status 200, r.body {"ErrorCode":0}
#include "server/AccountStore.h"
#include "server/Form.h"
#include "server/RankIndex.h"

#include <string>
#include <string_view>

namespace qserver {

struct ApiReply {
    int status = 200;  // HTTP status: 200, or 404 for an unknown endpoint, 500 for a storage failure
    std::string body;
    std::string error;  // the storage failure behind a 500, for the server's log
};

class GameApi {
public:
    explicit GameApi(AccountStore& store) : store(store) {}

    ApiReply Handle(std::string_view path, const Form& form);

    // With a rank index attached, PlayerJson replies carry the player's place by best
    // score ("rank"), and the index follows the scores this server accepts.
    void AttachRankIndex(RankIndex* index) { ranks = index; }

private:
    AccountStore& store;
    RankIndex* ranks = nullptr;
};

}  // namespace qserver
