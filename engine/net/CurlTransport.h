#pragma once
// The HTTP transport of every real run: libcurl's multi interface, driven by
// Poll() on the main thread (curl_multi_perform never waits). Each transfer
// has its own easy handle; a reply status of 400 or above counts as a
// transport error, as curl's own "fail on error" reports it. A reply body is
// capped (MAX_BODY_BYTES) so a broken or hostile server cannot fill memory.
#include <map>
#include <memory>

#include "engine/net/HttpTransport.h"

namespace qv {

class CurlTransport : public HttpTransport {
public:
    static constexpr std::size_t MAX_BODY_BYTES = 16u * 1024u * 1024u;

    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    TransferId Start(HttpRequestSpec spec) override;
    void Poll() override;
    const HttpResult* Result(TransferId id) const override;
    void Release(TransferId id) override;
    std::size_t InFlightCount() const override;

private:
    struct Transfer;
    void Finish(Transfer& transfer, int curlCode);

    void* multi = nullptr;  // CURLM*
    TransferId nextId = 1;
    std::map<TransferId, std::unique_ptr<Transfer>> transfers;
};

}  // namespace qv
