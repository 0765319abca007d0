#pragma once
// How a particle system's quads are blended; without one they are blended
// as ordinary see-through sprites. Sparks, glows and fire want Additive.
//
// The systems on its object keep the blend they found between frames (a
// search of the object's components per system per frame cost more than
// drawing a small system); a blend coming (Awake) or going (destroyed)
// makes them look again at their next draw.
#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace qv {

class ParticleBlend final : public Component {
public:
    BlendMode mode = BlendMode::Additive;

    void Awake() override { TellSystems(); }

protected:
    void EngineOnDestroy() override { TellSystems(); }

private:
    void TellSystems();
};

}  // namespace qv
