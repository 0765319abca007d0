#pragma once
// The enemy bullet pictures "EB_1".."EB_12". Enemy fire is warm (reds,
// oranges, pinks, violets) with a white-hot centre and a dark rim, so it reads
// over the dark background and never looks like the player's cyan bolts.
// Elongated kinds point up the picture: the bullet field turns each picture
// to its flight direction. Sizes grow with the number's weight: small orbs
// for fighters, big balls for bosses.
#include "engine/render/Image.h"

namespace qv::procedural {

class EnemyBulletArt {
public:
    static constexpr int COUNT = 12;
    // The picture of bullet type `typeIndex` (1..COUNT); its size is PictureSize.
    static Image Paint(int typeIndex);
    static int PictureWidth(int typeIndex);
    static int PictureHeight(int typeIndex);
};

}  // namespace qv::procedural
