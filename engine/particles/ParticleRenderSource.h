#pragma once
// Draws a world's particle systems. Every active system with a sprite adds
// one quad per live particle, oldest first, on its sorting layer and order:
// the particle's size is the quad's width (the height follows the sprite's
// shape), turned by its rotation and tinted by its colour (particles faded to
// nothing, in size or alpha, are left out). A system is drawn
// additively when its object carries a ParticleBlend asking for it.
//
// The world's ParticleWorld owns one and registers it with the RenderSystem,
// so particles are drawn wherever they are stepped. Drawing allocates nothing
// once the draw list has grown to the frame's size.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/render/IRenderSource.h"

namespace qv {

class ParticleSystem;
class ParticleWorld;
class RenderSystem;

// How a particle system's quads are blended; without one they are blended
// as ordinary see-through sprites. Sparks, glows and fire want Additive.
class ParticleBlend final : public Component {
public:
    BlendMode mode = BlendMode::Additive;
};

class ParticleRenderSource final : public IRenderSource {
public:
    ParticleRenderSource(ParticleWorld& particles, RenderSystem& render);
    ~ParticleRenderSource() override;
    ParticleRenderSource(const ParticleRenderSource&) = delete;
    ParticleRenderSource& operator=(const ParticleRenderSource&) = delete;

    void SubmitDraws(DrawList& list) override;
    // Particles added by the last SubmitDraws.
    int LastParticleCount() const { return lastCount; }

private:
    void Submit(DrawList& list, const ParticleSystem& system);
    void ReportMissingSprite(const std::string& name);

    ParticleWorld& particles;
    RenderSystem& render;
    std::vector<std::string> reported;  // sprite names already logged as missing
    int lastCount = 0;
};

}  // namespace qv
