/*
 * Keeps the process's one transport in a static slot, filled with a CurlTransport on first use
 * unless another was put there. HttpPoller looks the slot up anew each input phase, so a transport
 * swapped in mid-run is polled from then on.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>

#include "engine/net/CurlTransport.h"
#include "engine/net/ScriptedTransport.h"

namespace qv {
namespace {
std::unique_ptr<HttpTransport>& Current() {
    static std::unique_ptr<HttpTransport> transport;
    return transport;
}
}  // namespace

HttpTransport& Http::Transport() {
    auto& transport = Current();
    if (!transport) transport = std::make_unique<CurlTransport>();
    return *transport;
}

HttpTransport* Http::TransportIfAny() { return Current().get(); }

void Http::UseTransport(std::unique_ptr<HttpTransport> transport) { Current() = std::move(transport); }

ScriptedTransport& Http::UseScripted() {
    auto scripted = std::make_unique<ScriptedTransport>();
    // The slot owns the object; this reference dies when the transport is next replaced or reset.
    ScriptedTransport& ref = *scripted;
    Current() = std::move(scripted);
    return ref;
}

void Http::ResetTransport() { Current().reset(); }

std::string Http::FormEscape(std::string_view text) {
    // curl takes a length of 0 to mean "measure with strlen", which a view without a terminator
    // cannot satisfy.
    if (text.empty()) return {};
    // The handle argument is not used by curl_easy_escape (since 7.82).
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (escaped == nullptr) return {};
    std::string out;
    for (const char* p = escaped; *p != '\0'; ++p) {
        // A plus in the text is already %2B here, so "a b+c" becomes "a+b%2Bc" and stays
        // unambiguous.
        if (p[0] == '%' && p[1] == '2' && p[2] == '0') {
            out.push_back('+');
            p += 2;
        } else {
            out.push_back(*p);
        }
    }
    curl_free(escaped);
    return out;
}

HttpPoller::HttpPoller(World& world) { world.AddPhaseSystem(FramePhase::Input, this); }

void HttpPoller::RunPhase(FramePhase phase) {
    if (phase == FramePhase::Input) Http::Transport().Poll();
}

}  // namespace qv
