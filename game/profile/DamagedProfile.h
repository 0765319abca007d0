#pragma once
// An unreadable stored profile is never thrown away: its text moves from
// "PLAYER_DATA" to the first free key "PLAYER_DATA_DAMAGED_<n>" (n = 1, 2, ...)
// of the same store, so a later save of a new profile cannot overwrite it and
// an earlier damaged copy is never replaced. It stays encrypted like the rest.
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace quelvar {

inline constexpr const char* PLAYER_DATA_KEY = "PLAYER_DATA";
inline constexpr const char* PLAYER_DATA_DAMAGED_PREFIX = "PLAYER_DATA_DAMAGED_";

// Moves the text under PLAYER_DATA_KEY aside, flushes the store and returns
// the key it now sits under.
std::string SetDamagedProfileAside(qv::PrefsStore& store);

}  // namespace quelvar
