#pragma once
// Pictures of the homing missiles and the two companions: three missiles
// (cyan, lime, violet bodies with white noses: cool colours, so they read
// apart from the warm enemy bullets), the escort ship, the satellite orb and
// the satellites' zap beam.
#include <string>

namespace quelvar::content {

void RegisterMissileArt();

// "Player/Bullet/Art/" + missile template name (the picture points along +x).
std::string MissilePicture(const std::string& prefab);

inline constexpr const char* CONVOY_PICTURE = "Player/Ship/Art/ConvoyShip";
inline constexpr const char* SATELLITE_PICTURE = "Player/Ship/Art/Satellite";
inline constexpr const char* SAT_BEAM_TEXTURE = "Player/Ship/Art/SatelliteBeam";

}  // namespace quelvar::content
