#pragma once
// The transfer of one request: a host object "[HTTPRequest]" that survives
// scene changes carries this sender, whose routine runs the transfer.
//
// Frame by frame:
//   Send (frame F)  host object made, routine started: Waiting() runs and the
//                   transfer is handed to the transport, at once
//   frames F+1...   the transport is polled at the start of each frame; the
//                   routine looks once per frame whether the transfer ended
//   frame E         it ended: Success() (respondCode 200, reply body) or
//                   Failed(error) (respondCode -1), then the transfer is
//                   released and the host object destroyed (end of frame E)
// The transfer's time-out (the request's timeoutTrigger) bounds E - F, so no
// host object or callback outlives it. A host object destroyed early (the
// world ending) cancels its transfer and runs no callback.
#include <memory>
#include <optional>
#include <string>

#include "engine/net/HttpTransport.h"
#include "engine/routine/Behaviour.h"
#include "engine/routine/Routine.h"
#include "game/net/HttpParams.h"

namespace quelvar {

class URLRequest;

class HTTPRequest : public qv::Behaviour {
public:
    static constexpr const char* HOST_NAME = "[HTTPRequest]";
    static constexpr const char* FORM_CONTENT_TYPE = "application/x-www-form-urlencoded";

    // `method` is "POST" or "GET".
    static void Send(std::shared_ptr<URLRequest> request, const std::string& method);
    // The form body of a POST: one escaped field per parameter, in order.
    static std::string FormBody(const std::optional<HttpParams>& params);

    void OnDestroy() override;

private:
    qv::Routine Transfer(std::shared_ptr<URLRequest> request, std::string method);

    qv::TransferId transfer = 0;
};

}  // namespace quelvar
