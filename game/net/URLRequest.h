#pragma once
// One request and its result. The caller creates it; the request layer holds
// it (shared) until one of its callbacks has run, and a caller that kept it
// may read the reply or the error afterwards.
//
// Lifetime: created -> WithParam -> Send (attempt 1) -> Waiting() -> exactly
// one of Success() (respondCode 200) or Failed(error) (respondCode -1).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/net/HttpParams.h"
#include "game/net/NetCodes.h"

namespace quelvar {

class URLRequest : public std::enable_shared_from_this<URLRequest> {
public:
    using Callback = std::function<void(URLRequest&)>;
    static constexpr int DEFAULT_TIMEOUT_TRIGGER_MS = 60000;
    static constexpr int DEFAULT_WAITING_TRIGGER_MS = 1000;

    URLRequest(std::string url, Callback success, Callback failed, std::function<void()> waiting);

    URLRequest& WithParam(HttpMehod method, std::optional<HttpParams> params);
    // With the request's own triggers.
    void Send();
    void Send(int waitingTrigger, int timeoutTrigger);

    void Success();
    void Failed(const std::string& error);
    void Waiting();

    HttpMehod _method = HttpMehod::POST;
    std::string errorMessage;
    std::optional<HttpParams> httpParams;
    int attempt = 0;
    Callback onFailed;
    Callback onSuccess;
    std::function<void()> onWaiting;
    std::vector<unsigned char> respondByteArray;
    int respondCode = 0;
    std::string respondText;
    std::string URL;
    std::string fullURL;
    int timeoutTrigger = DEFAULT_TIMEOUT_TRIGGER_MS;
    int waitingTrigger = DEFAULT_WAITING_TRIGGER_MS;
};

}  // namespace quelvar
