/*
 * Builds a URLRequest, gives it default callbacks where the caller passed none, and sends it if
 * the network is reachable. Both public entry points end in Start and differ in the waiting
 * callback and in the default failure callback. The defaults look up the Client when they run, not
 * when the request is made, and do nothing if there is none by then.
 */
#include "game/net/GameRequest.h"

#include <memory>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "game/base/GameConfig.h"
#include "game/net/Client.h"

namespace quelvar {
namespace {
void DefaultFailed(URLRequest& request) {
    if (Client* client = Client::instance()) client->NetworkFailed(request);
}

void Waiting() {
    if (Client* client = Client::instance()) client->NetworkWaiting();
}
}  // namespace

GameRequest::Result GameRequest::Request(const std::string& path, HttpMehod httpMethod,
                                         std::optional<HttpParams> params, URLRequest::Callback onSuccess,
                                         URLRequest::Callback onFailed, Mode mode) {
    return Start(path, httpMethod, std::move(params), std::move(onSuccess), std::move(onFailed), mode, true);
}

GameRequest::Result GameRequest::RequestWithoutWaiting(const std::string& path, HttpMehod httpMethod,
                                                       std::optional<HttpParams> params,
                                                       URLRequest::Callback onSuccess,
                                                       URLRequest::Callback onFailed, Mode mode) {
    // Must be filled in before Start, which would otherwise install the plain DefaultFailed
    // without the log line. URLRequest::Failed sets errorMessage before it calls this.
    if (!onFailed) {
        onFailed = [](URLRequest& request) {
            qv::Log::Message(request.errorMessage);
            DefaultFailed(request);
        };
    }
    return Start(path, httpMethod, std::move(params), std::move(onSuccess), std::move(onFailed), mode, false);
}

GameRequest::Result GameRequest::Start(const std::string& path, HttpMehod httpMethod,
                                       std::optional<HttpParams> params, URLRequest::Callback onSuccess,
                                       URLRequest::Callback onFailed, Mode mode, bool withWaiting) {
    if (!onFailed) onFailed = DefaultFailed;
    // Shared ownership is required: URLRequest::Send calls shared_from_this to hand the request to
    // its transfer.
    auto request = std::make_shared<URLRequest>(GameConfig::API_BASE_URL() + path, std::move(onSuccess),
                                                std::move(onFailed),
                                                withWaiting ? std::function<void()>(Waiting) : nullptr);
    request->WithParam(httpMethod, std::move(params));
    // Normal and Retry behave alike here; just Silent skips the hook. An unsent request is
    // released when Start returns, so the hook's reference is not to be stored.
    if (qv::Device::InternetReachability() != qv::NetworkReachability::NotReachable) {
        request->Send();
    } else if (mode != Mode::Silent) {
        if (Client* client = Client::instance()) client->NetworkNotAvailable(*request);
    }
    return {};
}

}  // namespace quelvar
