#pragma once
// Templates of the particle-stream guns, the beam lasers and the
// target-locking lasers: the weapons "Player/Gun/...", the beams they take
// from their pools "Player/Bullet/...", and the beams' hit effects in
// "Effects" ("eff_lazer1", "eff_lazer2", "eff_lazer3", "eff_lazerTarget").
namespace qv {
class SpawnPool;
}

namespace quelvar::content {

void RegisterBeamWeaponTemplates();
// The beams' hit effects, sized for every beam a battle may hold at once.
void FillBeamEffects(qv::SpawnPool& effects);

}  // namespace quelvar::content
