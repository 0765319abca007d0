#pragma once
// The medal picture of a medal id, and whether the network is reachable.
#include "engine/render/Texture.h"

namespace quelvar {

struct QKUtils {
    // The texture "Medal/" + the medal record's textureName; none (logged)
    // for an unknown medal or a picture that is not loaded.
    static const qv::Texture* LoadMedalTexture(int medalID);
    // False only when the platform reports the network not reachable.
    static bool ConnectedToInternet();
};

}  // namespace quelvar
