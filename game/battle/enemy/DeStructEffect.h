#pragma once
// A short-lived effect of the pool "Effects" (explosions, burning marks, the
// spark of a bullet that struck). It puts its particles on the bullet layer
// once, when created, and returns itself to its pool `lifespan` seconds after
// each take; an effect with no lifespan stays until someone returns it (a
// burning mark goes back with its ship).
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Behaviour.h"

namespace qv {
class ParticleSystem;
}

namespace quelvar {

class DeStructEffect : public qv::Behaviour {
public:
    static constexpr const char* POOL_NAME = "Effects";

    float lifespan = 3;
    bool isSetLayerEff = false;
    std::vector<qv::Ref<qv::ParticleSystem>> pars;

    void Awake() override;
    void OnSpawned() override;
};

}  // namespace quelvar
