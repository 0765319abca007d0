// The real transport against a server in the test: replies, faults, the
// time-out, and cancelling. Transfers are moved on by Poll() alone, as the
// frame loop does; the loops below poll until the outcome or a generous
// wall-clock limit, which only a hang would reach.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/CurlTransport.h"
#include "engine/net/Http.h"
#include "tests/support/FaultServer.h"

using qv::test::FaultServer;

namespace {
// Drives real transfers against a local server that can misbehave on demand, and checks the
// outcome the transport records for each. Start returns an id, Poll moves the transfer on, and
// Result gives its state until Release drops it. This helper joins those steps for most tests. The
// id must not have been released, because Result is dereferenced without a null check, and the
// returned reference belongs to the transport, so read it before Release.
const qv::HttpResult& PollUntilDone(qv::CurlTransport& transport, qv::TransferId id) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // At the limit the loop gives up and returns a result still InFlight, so a hang shows as a
    // failed status check in the caller.
    while (transport.Result(id)->status == qv::TransferStatus::InFlight && std::chrono::steady_clock::now() < limit) {
        transport.Poll();
        std::this_thread::yield();
    }
    return *transport.Result(id);
}

qv::HttpRequestSpec Get(const std::string& url) {
    qv::HttpRequestSpec spec;
    spec.method = "GET";
    spec.url = url;
    return spec;
}

// The default of 10 s is shorter than the 30 s limit in PollUntilDone, so the transport's own
// time-out is reached first.
qv::HttpRequestSpec Post(const std::string& url, std::string body, int timeoutMs = 10000) {
    return {.method = "POST",
            .url = url,
            .body = std::move(body),
            .contentType = "application/x-www-form-urlencoded",
            .timeoutMs = timeoutMs};
}
}  // namespace

TEST(CurlTransport, PostsTheFormAndReadsTheReply) {
    FaultServer server(FaultServer::Fault::None, R"({"ErrorCode":0,"x":"\u00e9"})");
    qv::CurlTransport transport;
    const qv::TransferId id = transport.Start(Post(server.BaseUrl() + "SyncCrystal", "uuid=42&crystal=7"));
    // No Poll has run yet, so the transfer cannot have finished, however fast the server is.
    EXPECT_EQ(transport.Result(id)->status, qv::TransferStatus::InFlight);
    const qv::HttpResult& result = PollUntilDone(transport, id);
    EXPECT_EQ(result.status, qv::TransferStatus::Completed);
    EXPECT_EQ(result.httpCode, 200);
    EXPECT_EQ(result.body, R"({"ErrorCode":0,"x":"\u00e9"})");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].requestLine, "POST /SyncCrystal HTTP/1.1");
    EXPECT_EQ(requests[0].body, "uuid=42&crystal=7");
    transport.Release(id);
    // After Release the id is unknown and Result gives null.
    EXPECT_EQ(transport.Result(id), nullptr);
}

TEST(CurlTransport, AGetCarriesNoBody) {
    FaultServer server(FaultServer::Fault::None, "{}");
    qv::CurlTransport transport;
    const qv::TransferId id = transport.Start(Get(server.BaseUrl() + "GetTopCash?uuid=1"));
    EXPECT_EQ(PollUntilDone(transport, id).status, qv::TransferStatus::Completed);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].requestLine, "GET /GetTopCash?uuid=1 HTTP/1.1");
    EXPECT_EQ(server.Requests()[0].body, "");
}

TEST(CurlTransport, FaultsEndAsFailuresWithTheTransportsErrorText) {
    struct Case {
        FaultServer::Fault fault;
        qv::TransferStatus status;
    } cases[] = {
        {FaultServer::Fault::Refuse, qv::TransferStatus::Failed},
        {FaultServer::Fault::Truncate, qv::TransferStatus::Failed},
        {FaultServer::Fault::Http500, qv::TransferStatus::Failed},
        {FaultServer::Fault::NotJson, qv::TransferStatus::Completed},  // the transport does not read bodies
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FaultServer::Name(c.fault));
        FaultServer server(c.fault);
        qv::CurlTransport transport;
        // The result refers into this round's transport, so it is used only inside the loop body.
        const qv::HttpResult& result = PollUntilDone(transport, transport.Start(Post(server.BaseUrl() + "x", "a=1")));
        EXPECT_EQ(result.status, c.status);
        if (c.status == qv::TransferStatus::Failed) {
            EXPECT_FALSE(result.error.empty());
            // A failed transfer hands out no body, so a cut-off or error reply cannot be taken for
            // a real one.
            EXPECT_TRUE(result.body.empty());
        }
    }
}

TEST(CurlTransport, AStalledServerFailsTheTransferAtItsTimeOut) {
    FaultServer server(FaultServer::Fault::Stall);
    qv::CurlTransport transport;
    // Taken before Start, so the measured time covers the whole 300 ms time-out.
    const auto started = std::chrono::steady_clock::now();
    const qv::HttpResult& result = PollUntilDone(transport, transport.Start(Post(server.BaseUrl() + "x", "", 300)));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(result.status, qv::TransferStatus::Failed);
    EXPECT_NE(result.error.find("timed out"), std::string::npos) << result.error;
    // The bound sits 10 ms below the time-out, so a slightly early timer still passes while an
    // immediate failure does not.
    EXPECT_GE(took, std::chrono::milliseconds(290));
    // A finished transfer leaves the in-flight count by itself, without Release.
    EXPECT_EQ(transport.InFlightCount(), 0u);
}

TEST(CurlTransport, ReleasingATransferInFlightCancelsIt) {
    FaultServer server(FaultServer::Fault::Stall);
    qv::CurlTransport transport;
    const qv::TransferId id = transport.Start(Post(server.BaseUrl() + "x", ""));
    // The stalled server never completes the reply, so these polls get the transfer under way but
    // leave it in flight for Release to cancel.
    for (int i = 0; i < 50; ++i) transport.Poll();
    EXPECT_EQ(transport.InFlightCount(), 1u);
    transport.Release(id);
    EXPECT_EQ(transport.InFlightCount(), 0u);
    EXPECT_EQ(transport.Result(id), nullptr);
}

TEST(CurlTransport, OnlyWebAddressesAreFetched) {
    qv::CurlTransport transport;
    // Even a refused address gets an id with a Failed result, so callers handle it like any other
    // failure.
    const qv::HttpResult& result = PollUntilDone(transport, transport.Start(Get("file:///etc/passwd")));
    EXPECT_EQ(result.status, qv::TransferStatus::Failed);
    EXPECT_TRUE(result.body.empty());
}

TEST(Http, FormEscapeFollowsCurlsRulesWithSpaceAsPlus) {
    EXPECT_EQ(qv::Http::FormEscape("red fox"), "red+fox");
    // A literal plus must become %2B, because a bare plus now stands for a space.
    EXPECT_EQ(qv::Http::FormEscape("a+b c"), "a%2Bb+c");
    EXPECT_EQ(qv::Http::FormEscape("AZaz09-._~"), "AZaz09-._~");
    // The percent sign is escaped too, so text that is already escaped gets escaped a second time.
    EXPECT_EQ(qv::Http::FormEscape("%20"), "%2520");
    // The length 2 is passed explicitly; built from the literal alone, the string would end at the
    // zero byte and be empty.
    EXPECT_EQ(qv::Http::FormEscape(std::string("\0x", 2)), "%00x");
    // Escaping works on bytes, so one three-byte UTF-8 character becomes three escapes.
    EXPECT_EQ(qv::Http::FormEscape("\xE0\xB8\x81"), "%E0%B8%81");
    EXPECT_EQ(qv::Http::FormEscape(""), "");
}
