#pragma once
// Pictures of the player's side of a battle: the six ships (one silhouette
// each, cool blues to violets so they read apart from the warm enemies),
// the line-gun bolts in the weapons' colours, and the pickups.
#include <string>

#include "engine/render/Image.h"

namespace quelvar::content {

void RegisterPlayerShipArt();

// "Player/Ship/Art/" + ship name.
std::string ShipPicture(const std::string& shipName);
// The ship's picture at `pixels` square (an empty image for an unknown name).
qv::Image DrawShipPicture(const std::string& shipName, int pixels);
// "Player/Bullet/Art/" + bullet template name.
std::string BoltPicture(const std::string& prefab);

inline constexpr const char* PICKUP_WEAPON = "Player/ItemBullet/Art/Weapon";
inline constexpr const char* PICKUP_CRYSTAL = "Player/ItemBullet/Art/Crystal";
inline constexpr const char* PICKUP_REPAIR = "Player/ItemBullet/Art/Repair";
inline constexpr const char* SPARK = "Player/ItemBullet/Art/Spark";

}  // namespace quelvar::content
