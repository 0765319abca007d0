#pragma once
// Pictures of the player's beams and streams. The player's fire is cool and
// white-hot (cyan, ice blue, violet, electric white) so that it reads apart
// from the enemies' warm red and orange bullets. Beam textures run along u
// (the beam's length) and wrap there, so a scrolling beam shows no seam.
#include <string>

namespace quelvar::content {

void RegisterBeamArt();

inline constexpr const char* BEAM_CHARGE = "Player/Bullet/Art/ChargeBeam";     // the Corsair's charge beam
inline constexpr const char* BEAM_BURST = "Player/Bullet/Art/BurstBeam";       // the four-second beam
inline constexpr const char* BEAM_WIDENING = "Player/Bullet/Art/WideningBeam"; // the Trinity's widening beam
inline constexpr const char* BEAM_THIN = "Player/Bullet/Art/ThinBeam";         // the fanned thin beams
inline constexpr const char* BEAM_LIGHTNING = "Player/Bullet/Art/Lightning";   // locking beams and the storm
inline constexpr const char* STREAM_DROP = "Player/Bullet/Art/StreamDrop";     // one particle of a stream
inline constexpr const char* HIT_SPARK = "Player/Bullet/Art/HitSpark";         // a four-pointed spark
inline constexpr const char* SOFT_GLOW = "Player/Bullet/Art/SoftGlow";         // round light at a muzzle

}  // namespace quelvar::content
