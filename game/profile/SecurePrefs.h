#pragma once
// The game's one encrypted preference store, shared by every part of the game
// that keeps values in it (the profile under "PLAYER_DATA", "IsFirstLaunch",
// "RateStatus", ...). It is opened on first use, in the user data folder, with
// the "cipherKey" setting, and stays open for the run.
#include "engine/prefs/EncryptedPrefs.h"

namespace quelvar {

class SecurePrefs {
public:
    static constexpr const char* FILE_NAME = qv::EncryptedPrefs::DEFAULT_FILE_NAME;

    static qv::EncryptedPrefs& Store();
    static bool IsOpen();
    // Flushes and closes the store; the next Store() opens it again, with the
    // user data folder and the cipher key as they are then (tests use this).
    static void Close();
};

}  // namespace quelvar
