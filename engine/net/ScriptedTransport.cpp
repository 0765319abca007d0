/*
 * Plays back prepared answers on a clock that counts Poll calls. Start records the request and
 * takes the oldest queued answer if there is one; otherwise the transfer waits for Answer or its
 * time-out. Poll then settles each transfer whose poll number has come.
 */
#include "engine/net/ScriptedTransport.h"

#include <cstdint>
#include <utility>

namespace qv {

ScriptedAnswer ScriptedAnswer::Reply(std::string body, int afterFrames) {
    ScriptedAnswer answer;
    answer.body = std::move(body);
    answer.afterFrames = afterFrames;
    return answer;
}

ScriptedAnswer ScriptedAnswer::Failure(std::string error, int afterFrames) {
    ScriptedAnswer answer;
    answer.fail = true;
    answer.httpCode = 0;
    answer.error = std::move(error);
    answer.afterFrames = afterFrames;
    return answer;
}

void ScriptedTransport::QueueAnswer(ScriptedAnswer answer) { queued.push_back(std::move(answer)); }

void ScriptedTransport::Answer(std::size_t index, ScriptedAnswer answer) {
    if (index >= requests.size()) return;
    auto it = transfers.find(requests[index].id);
    if (it == transfers.end() || it->second.result.status != TransferStatus::InFlight) return;
    // Counted from now, not from the start of the request: given at poll 5 with afterFrames 3, it
    // arrives in the poll that makes the count 8. A second call before then replaces the first
    // answer.
    it->second.dueAtPoll = polls + answer.afterFrames;
    it->second.answer = std::move(answer);
    it->second.answered = true;
}

TransferId ScriptedTransport::Start(HttpRequestSpec spec) {
    const TransferId id = nextId++;
    // A time-out of 1010 ms is 60.6 frames and so 61 polls; one of zero or less leaves
    // timeoutAtPoll at 0, which Poll takes as no limit.
    Pending pending;
    // The first poll at or after the time-out (whole frames, rounded up).
    if (spec.timeoutMs > 0) pending.timeoutAtPoll = polls + static_cast<int>((int64_t{spec.timeoutMs} * FRAMES_PER_SECOND + 999) / 1000);
    if (!queued.empty()) {
        pending.dueAtPoll = polls + queued.front().afterFrames;
        pending.answer = std::move(queued.front());
        pending.answered = true;
        queued.pop_front();
    }
    transfers.emplace(id, std::move(pending));
    requests.push_back({id, std::move(spec), polls, false});
    return id;
}

void ScriptedTransport::Poll() {
    // The count moves first, so an answer with afterFrames 0 or 1 arrives in the very next poll.
    ++polls;
    for (auto& [id, pending] : transfers) {
        if (pending.result.status != TransferStatus::InFlight) continue;
        // Tested before the time-out, so an answer due in the same poll as the time-out wins.
        if (pending.answered && pending.dueAtPoll <= polls) {
            const ScriptedAnswer& answer = pending.answer;
            pending.result.httpCode = answer.httpCode;
            if (answer.fail) {
                pending.result.status = TransferStatus::Failed;
                pending.result.error = answer.error;
            } else {
                pending.result.status = TransferStatus::Completed;
                pending.result.body = answer.body;
            }
        } else if (pending.timeoutAtPoll > 0 && polls >= pending.timeoutAtPoll) {
            pending.result.status = TransferStatus::Failed;
            pending.result.error = "Operation timed out";
        }
    }
}

const HttpResult* ScriptedTransport::Result(TransferId id) const {
    auto it = transfers.find(id);
    return it == transfers.end() ? nullptr : &it->second.result;
}

void ScriptedTransport::Release(TransferId id) {
    transfers.erase(id);
    // The record outlives the transfer, which keeps the indexes used by Answer and Requests
    // steady.
    for (Request& request : requests) {
        if (request.id == id) request.released = true;
    }
}

std::size_t ScriptedTransport::InFlightCount() const {
    std::size_t count = 0;
    for (const auto& [id, pending] : transfers) count += pending.result.status == TransferStatus::InFlight ? 1 : 0;
    return count;
}

}  // namespace qv
