#include "game/net/Client.h"

#include "engine/core/Log.h"

namespace quelvar {

void Client::Authenticate() {
    ++authenticateCalls;
    qv::Log::Message("[Client] Authenticate: no game server client in this build; playing offline");
}

}  // namespace quelvar
