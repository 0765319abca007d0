#include "game/profile/DamagedProfile.h"

namespace quelvar {

std::string SetDamagedProfileAside(qv::PrefsStore& store) {
    std::string key;
    for (int n = 1;; ++n) {
        key = PLAYER_DATA_DAMAGED_PREFIX + std::to_string(n);
        if (!store.HasKey(key)) break;
    }
    store.SetString(key, store.GetString(PLAYER_DATA_KEY));
    store.DeleteKey(PLAYER_DATA_KEY);
    // At once: the kept copy must be on disk before the game goes on.
    store.Flush();
    return key;
}

}  // namespace quelvar
