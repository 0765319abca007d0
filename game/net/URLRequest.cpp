/*
 * Holds a request's state and drives it: Send fixes the final address and starts an HTTPRequest,
 * which calls back into Waiting and then Success or Failed.
 */
#include "game/net/URLRequest.h"

#include "game/net/HTTPRequest.h"
#include "game/net/URLBuilder.h"

namespace quelvar {

URLRequest::URLRequest(std::string url, Callback success, Callback failed, std::function<void()> waiting)
    : onFailed(std::move(failed)), onSuccess(std::move(success)), onWaiting(std::move(waiting)), URL(std::move(url)) {}

URLRequest& URLRequest::WithParam(HttpMehod method, std::optional<HttpParams> params) {
    _method = method;
    httpParams = std::move(params);
    return *this;
}

void URLRequest::Send() { Send(waitingTrigger, timeoutTrigger); }

void URLRequest::Send(int waiting, int timeout) {
    ++attempt;
    // Rebuilt from URL on each send, so a second attempt does not append the query twice. It must
    // be set before HTTPRequest::Send, whose routine reads it.
    fullURL = _method == HttpMehod::POST ? URL : URL + URLBuilder::BuildQuery(httpParams, true);
    waitingTrigger = waiting;
    timeoutTrigger = timeout;
    HTTPRequest::Send(shared_from_this(), HttpMehodName(_method));
}

void URLRequest::Success() {
    if (onSuccess) onSuccess(*this);
}

void URLRequest::Failed(const std::string& error) {
    errorMessage = error;
    // Replaces any code stored earlier, so onFailed sees -1.
    respondCode = -1;
    if (onFailed) onFailed(*this);
}

void URLRequest::Waiting() {
    if (onWaiting) onWaiting();
}

}  // namespace quelvar
