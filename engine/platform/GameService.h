#pragma once
// The platform's game-service sign-in of the local player (success, user id,
// user name). A phone platform answers from its game service; the desktop and
// headless builds have none, so the sign-in reports failure and the game
// falls back to the device identity. Tests install an answer with chosen ids.
//
//     GameService::Authenticate([](bool ok, const std::string& id, const std::string& name) { ... });
//
// The result comes back through the callback, possibly within the call.
#include <functional>
#include <string>

namespace qv {

class GameService {
public:
    using Result = std::function<void(bool success, const std::string& userId, const std::string& userName)>;
    using Backend = std::function<void(Result)>;

    static void Authenticate(Result result);
    // Replaces the platform's sign-in (an empty backend: the desktop's failure).
    static void SetBackend(Backend backend);
    // A sign-in that always succeeds with these ids.
    static void SucceedWith(std::string userId, std::string userName);
    static void Reset();
};

}  // namespace qv
