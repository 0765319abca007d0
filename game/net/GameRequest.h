#pragma once
// Starts one request to the game server: the base address (a setting)
// followed by the endpoint path, the parameters attached, sent only when the
// device can reach a network. A request that is not sent runs neither of its
// callbacks; outside Silent mode the client's NetworkNotAvailable hook hears
// of it.
#include <functional>
#include <optional>
#include <string>

#include "game/net/HttpParams.h"
#include "game/net/NetCodes.h"
#include "game/net/URLRequest.h"

namespace quelvar {

class GameRequest {
public:
    enum class Mode { Silent = 0, Normal = 1, Retry = 2 };
    struct Result {};

    static Result Request(const std::string& path, HttpMehod httpMethod, std::optional<HttpParams> params,
                          URLRequest::Callback onSuccess, URLRequest::Callback onFailed, Mode mode);
    // As Request, without a waiting callback; its default failure callback
    // logs the error text before the client's NetworkFailed hook.
    static Result RequestWithoutWaiting(const std::string& path, HttpMehod httpMethod,
                                        std::optional<HttpParams> params, URLRequest::Callback onSuccess,
                                        URLRequest::Callback onFailed, Mode mode);

private:
    static Result Start(const std::string& path, HttpMehod httpMethod, std::optional<HttpParams> params,
                        URLRequest::Callback onSuccess, URLRequest::Callback onFailed, Mode mode, bool withWaiting);
};

}  // namespace quelvar
