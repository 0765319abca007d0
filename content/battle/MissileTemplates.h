#pragma once
// Templates of the homing weapons and the two companions: the launchers
// "Player/Gun/PairMissileLauncher", "SalvoMissileLauncher",
// "StrikerSkillLauncher", their missiles "Player/Bullet/...", the missiles'
// second explosion "collision_rocket2" in "Effects", the escort ship
// "Player/Ship/ConvoyShip" and the satellites "Player/Ship/ProtectedSat".
namespace qv {
class SpawnPool;
}

namespace quelvar::content {

void RegisterMissileTemplates();
// The missiles' explosion in "Effects" (the first one, "collision_rocket1",
// is the line bullets' hit spark).
void FillMissileEffects(qv::SpawnPool& effects);

}  // namespace quelvar::content
