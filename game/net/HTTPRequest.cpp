/*
 * Runs one URLRequest as a routine on its own host object, from the waiting callback to the
 * success or failure callback. Send creates the host and starts Transfer, which shares ownership
 * of the request and so keeps it alive across frames. The transfer member is nonzero while there
 * is a transport entry to release, which is how Transfer and OnDestroy avoid releasing it twice.
 */
#include "game/net/HTTPRequest.h"

#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/routine/Waits.h"
#include "game/net/NetCodes.h"
#include "game/net/URLRequest.h"

namespace quelvar {

void HTTPRequest::Send(std::shared_ptr<URLRequest> request, const std::string& method) {
    qv::World* world = qv::World::Current();
    // With no world or no request nothing is started, and no callback runs.
    if (world == nullptr || !request) return;
    world->System<qv::HttpPoller>();
    qv::GameObject* host = world->CreateObject(HOST_NAME);
    world->DontDestroyOnLoad(host);
    HTTPRequest* sender = host->AddComponent<HTTPRequest>();
    sender->StartRoutine("Transfer", sender->Transfer(std::move(request), method));
}

std::string HTTPRequest::FormBody(const std::optional<HttpParams>& params) {
    std::string body;
    if (!params) return body;
    for (const auto& [key, value] : params->Entries()) {
        if (!body.empty()) body += '&';
        body += qv::Http::FormEscape(key);
        body += '=';
        body += qv::Http::FormEscape(HttpParams::TextForm(value));
    }
    return body;
}

qv::Routine HTTPRequest::Transfer(std::shared_ptr<URLRequest> request, std::string method) {
    request->Waiting();
    qv::HttpRequestSpec spec;
    spec.method = method;
    spec.url = request->fullURL;
    spec.timeoutMs = request->timeoutTrigger;
    // A GET already carries its parameters in fullURL, so the body is filled for a POST alone.
    if (method == "POST") {
        spec.body = FormBody(request->httpParams);
        spec.contentType = FORM_CONTENT_TYPE;
    }
    qv::HttpTransport& transport = qv::Http::Transport();
    transfer = transport.Start(std::move(spec));
    // The wait captures this copy of the id, not the component.
    const qv::TransferId id = transfer;
    co_await qv::WaitWhile([id] {
        const qv::HttpResult* result = qv::Http::Transport().Result(id);
        // A missing result ends the wait too; it is turned into a failure below.
        return result != nullptr && result->status == qv::TransferStatus::InFlight;
    });
    const qv::HttpResult* result = qv::Http::Transport().Result(id);
    // Copied out before the callbacks, which may start further transfers.
    qv::HttpResult outcome = result != nullptr ? *result : qv::HttpResult{};
    if (result == nullptr) {
        outcome.status = qv::TransferStatus::Failed;
        outcome.error = "the transfer was dropped";
    }
    // Released and zeroed before the callbacks: if one of them destroys the host, OnDestroy finds
    // 0 and leaves the transport alone.
    qv::Http::Transport().Release(id);
    transfer = 0;
    if (outcome.status == qv::TransferStatus::Failed) {
        request->errorMessage = outcome.error;
        request->respondCode = static_cast<int>(HTTPErrorCode::FAILED);
        request->Failed(outcome.error);
    } else {
        request->respondCode = static_cast<int>(HTTPErrorCode::OK);
        // The bytes are copied first, because the next line moves the body away.
        request->respondByteArray.assign(outcome.body.begin(), outcome.body.end());
        request->respondText = std::move(outcome.body);
        request->Success();
    }
    qv::World* world = qv::World::Current();
    if (world != nullptr) world->Destroy(&gameObject());
}

void HTTPRequest::OnDestroy() {
    // Nonzero here means the host went away in mid-transfer.
    if (transfer != 0) {
        if (qv::HttpTransport* transport = qv::Http::TransportIfAny()) transport->Release(transfer);
        transfer = 0;
    }
}

}  // namespace quelvar
