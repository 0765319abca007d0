#pragma once
// The two sound switches of the game manager, 1 = on: sound effects
// ("isSound") and music ("isBGM"). They are kept in the plain preference
// store, and a missing key reads 1 so that a first launch has sound. Setting
// a switch stores it at once (flushed, so it survives a crash) and hands it
// to the sound manager: effects, or music, on exactly when the value is 1.
//
// The plain store is opened on first use in the user data folder and stays
// open for the run; it is the game's only plain store.
#include <cstdint>

#include "engine/prefs/PlainPrefs.h"

namespace quelvar {

class SoundSwitches {
public:
    static constexpr const char* IS_SOUND_KEY = "isSound";
    static constexpr const char* IS_BGM_KEY = "isBGM";
    static constexpr int32_t ON = 1;

    static int32_t GetIsSound();
    static void SetIsSound(int32_t value);
    static int32_t GetIsBGM();
    static void SetIsBGM(int32_t value);

    static qv::PlainPrefs& Store();
    // Flushes and closes the store; the next use opens it again from the
    // user data folder of that time (tests point it elsewhere).
    static void Close();
};

}  // namespace quelvar
