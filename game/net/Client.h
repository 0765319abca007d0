#pragma once
// The game server client. The start-up sign-in is called from here; the
// request layer and the server API it speaks are built with the online
// half of the game, so until then Authenticate only records that it was asked.
#include "game/shell/SingletonBehaviour.h"

namespace quelvar {

class Client : public SingletonBehaviour<Client> {
public:
    // Signs the device in on the game server and adopts the server's profile.
    void Authenticate();
    int AuthenticateCalls() const { return authenticateCalls; }

private:
    int authenticateCalls = 0;
};

}  // namespace quelvar
