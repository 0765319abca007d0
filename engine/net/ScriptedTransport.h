#pragma once
// A transport for unit tests: nothing leaves the process. Each request that
// starts is recorded; its answer is either queued beforehand (the next
// request started takes the next queued answer) or given later by index, and
// it arrives after a chosen number of polls (frames). A virtual clock moves
// on by 1/60 s each poll, so a request nobody answers fails with a time-out
// exactly when its time-out has passed in frames, as the real transport would.
//
//     ScriptedTransport& net = Http::UseScripted();
//     net.QueueAnswer(ScriptedAnswer::Reply(R"({"ErrorCode":0})", 3));  // on the 3rd frame
//     client->SyncCrystal(nullptr);
//     runtime.RunFrames(3);
//     EXPECT_EQ(net.Requests()[0].spec.body, "uuid=42&crystal=120");
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace qv {

struct ScriptedAnswer {
    bool fail = false;
    long httpCode = 200;
    std::string body;
    std::string error;
    int afterFrames = 1;  // polls after the request started (or after the answer was given)

    static ScriptedAnswer Reply(std::string body, int afterFrames = 1);
    static ScriptedAnswer Failure(std::string error, int afterFrames = 1);
};

class ScriptedTransport : public HttpTransport {
public:
    static constexpr int FRAMES_PER_SECOND = 60;

    struct Request {
        TransferId id = 0;
        HttpRequestSpec spec;
        int startedAtPoll = 0;
        bool released = false;
    };

    void QueueAnswer(ScriptedAnswer answer);
    // Answers the index-th request started (0-based), counted from now.
    void Answer(std::size_t index, ScriptedAnswer answer);
    const std::vector<Request>& Requests() const { return requests; }
    int Polls() const { return polls; }

    TransferId Start(HttpRequestSpec spec) override;
    void Poll() override;
    const HttpResult* Result(TransferId id) const override;
    void Release(TransferId id) override;
    std::size_t InFlightCount() const override;

private:
    struct Pending {
        HttpResult result;
        bool answered = false;
        ScriptedAnswer answer;
        int dueAtPoll = 0;
        int timeoutAtPoll = 0;  // 0: none
    };

    std::deque<ScriptedAnswer> queued;
    std::vector<Request> requests;
    std::map<TransferId, Pending> transfers;
    TransferId nextId = 1;
    int polls = 0;
};

}  // namespace qv
