/*
 * Hands a sign-in request to one process-wide backend function, which SetBackend, SucceedWith and
 * Reset replace; while it is empty, the callback gets failure and empty strings within the call.
 */
#include "engine/platform/GameService.h"

namespace qv {
namespace {
GameService::Backend& Current() {
    static GameService::Backend backend;
    return backend;
}
}  // namespace

void GameService::Authenticate(Result result) {
    if (!result) return;
    if (Backend& backend = Current()) {
        backend(std::move(result));
        return;
    }
    result(false, {}, {});  // no game service on this platform
}

void GameService::SetBackend(Backend backend) { Current() = std::move(backend); }

void GameService::SucceedWith(std::string userId, std::string userName) {
    SetBackend([userId = std::move(userId), userName = std::move(userName)](Result result) {
        result(true, userId, userName);
    });
}

// An empty function tests false in Authenticate, which brings the failure answer back.
void GameService::Reset() { Current() = nullptr; }

}  // namespace qv
