#pragma once
// The process's HTTP transport and its once-per-frame poll. The real
// transport (libcurl) is made on first use; tests put a scripted one in its
// place. HttpPoller is the world system that polls the transport at the start
// of every frame (the input phase), so a reply that arrived is seen by the
// routines of the same frame.
//
//     Http::Transport().Start(...);        // by the request layer
//     world.System<HttpPoller>();          // once, by whoever starts transfers
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/net/HttpTransport.h"

namespace qv {

class ScriptedTransport;

class Http {
public:
    static HttpTransport& Transport();
    // The transport if one is in use, without making one (for cleaning up).
    static HttpTransport* TransportIfAny();
    // Replaces the transport (its transfers are dropped with the old one).
    static void UseTransport(std::unique_ptr<HttpTransport> transport);
    static ScriptedTransport& UseScripted();
    // Back to the real transport, made afresh on next use.
    static void ResetTransport();

    // application/x-www-form-urlencoded escaping of UTF-8 text with curl's
    // escaping rules (letters, digits and "-._~" kept, every other byte as
    // %XX), a space written as "+".
    static std::string FormEscape(std::string_view text);
};

class HttpPoller : public FrameSystem {
public:
    explicit HttpPoller(World& world);
    void RunPhase(FramePhase phase) override;
};

}  // namespace qv
