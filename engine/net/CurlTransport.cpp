/*
 * Runs HTTP transfers on one libcurl multi handle without blocking. Start ties an easy handle to a
 * heap-held Transfer and hands it to the multi handle; Poll lets curl progress and passes each
 * ended transfer to Finish, which fills in what Result exposes. An ended transfer stays in the map
 * until Release frees it, so ids that completed or failed still need a Release.
 */
#include "engine/net/CurlTransport.h"

#include <curl/curl.h>

#include <mutex>

namespace qv {
namespace {
void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

// curl holds raw pointers into this object (the body, the error buffer, the object itself), so it
// sits on the heap at a fixed address and must outlive its easy handle.
struct CurlTransport::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequestSpec spec;  // curl reads the url and body from here while it runs
    HttpResult result;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        // The cap is inclusive: with 16,777,000 bytes held, a chunk of 216 reaches 16,777,216 and
        // is kept, while one of 217 is refused.
        if (transfer->result.body.size() + bytes > MAX_BODY_BYTES) {
            transfer->tooLarge = true;
            return 0;  // curl then ends the transfer with a write error
        }
        transfer->result.body.append(data, bytes);
        return bytes;
    }
};

CurlTransport::CurlTransport() {
    GlobalInitOnce();
    multi = curl_multi_init();
}

// Release erases the first entry each time round, which ends the loop; the multi handle goes last,
// once no easy handle is attached to it.
CurlTransport::~CurlTransport() {
    while (!transfers.empty()) Release(transfers.begin()->first);
    curl_multi_cleanup(static_cast<CURLM*>(multi));
}

TransferId CurlTransport::Start(HttpRequestSpec spec) {
    const TransferId id = nextId++;
    auto transfer = std::make_unique<Transfer>();
    transfer->spec = std::move(spec);
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    // A failed start still gets an id and a stored Failed result, so the caller learns of it
    // through Result like any later error.
    if (easy == nullptr) {
        transfer->result.status = TransferStatus::Failed;
        transfer->result.error = "the transfer could not be created";
        transfers.emplace(id, std::move(transfer));
        return id;
    }
    const HttpRequestSpec& s = transfer->spec;
    curl_easy_setopt(easy, CURLOPT_URL, s.url.c_str());
    // Only plain web addresses: a base-address setting must not reach files or other protocols.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // curl reads 0 as no time limit, and negative values are folded into that.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(s.timeoutMs > 0 ? s.timeoutMs : 0));
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (s.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl does not copy the body but reads it from spec during the transfer; the explicit
        // size lets a body containing zero bytes go out whole.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, s.body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.body.size()));
        if (!s.contentType.empty()) {
            transfer->headers = curl_slist_append(nullptr, ("Content-Type: " + s.contentType).c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        }
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi), easy) != CURLM_OK) {
        transfer->result.status = TransferStatus::Failed;
        transfer->result.error = "the transfer could not be started";
    }
    transfers.emplace(id, std::move(transfer));
    return id;
}

void CurlTransport::Poll() {
    if (InFlightCount() == 0) return;
    auto* m = static_cast<CURLM*>(multi);
    int running = 0;
    curl_multi_perform(m, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // The result code is read before the call because Finish detaches the handle, after which
        // curl no longer keeps message valid.
        if (transfer != nullptr) Finish(*transfer, static_cast<int>(message->data.result));
    }
}

void CurlTransport::Finish(Transfer& transfer, int curlCode) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    // Set for failures too: a 404 ends as Failed with httpCode 404, while a connection that got no
    // reply leaves 0.
    transfer.result.httpCode = status;
    if (curlCode == CURLE_OK) {
        transfer.result.status = TransferStatus::Completed;
    } else {
        transfer.result.status = TransferStatus::Failed;
        transfer.result.body.clear();
        // Checked first, since curl itself would only report a write error here.
        if (transfer.tooLarge) {
            transfer.result.error = "the reply is larger than the transport accepts";
        } else if (transfer.errorBuffer[0] != '\0') {
            transfer.result.error = transfer.errorBuffer;
        } else {
            transfer.result.error = curl_easy_strerror(static_cast<CURLcode>(curlCode));
        }
    }
    curl_multi_remove_handle(static_cast<CURLM*>(multi), transfer.easy);
}

const HttpResult* CurlTransport::Result(TransferId id) const {
    auto it = transfers.find(id);
    return it == transfers.end() ? nullptr : &it->second->result;
}

void CurlTransport::Release(TransferId id) {
    auto it = transfers.find(id);
    if (it == transfers.end()) return;
    Transfer& transfer = *it->second;
    if (transfer.easy != nullptr) {
        // Removing a handle that already finished is harmless; one in flight is cancelled.
        curl_multi_remove_handle(static_cast<CURLM*>(multi), transfer.easy);
        curl_easy_cleanup(transfer.easy);
    }
    // The easy handle refers to the header list and the Transfer, so both go after it. Erasing
    // also ends the life of the pointer Result gave for this id.
    curl_slist_free_all(transfer.headers);
    transfers.erase(it);
}

std::size_t CurlTransport::InFlightCount() const {
    std::size_t count = 0;
    for (const auto& [id, transfer] : transfers) count += transfer->result.status == TransferStatus::InFlight ? 1 : 0;
    return count;
}

}  // namespace qv
