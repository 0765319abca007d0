#include "engine/particles/ParticleRenderSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"

namespace qv {

ParticleRenderSource::ParticleRenderSource(ParticleWorld& p, RenderSystem& r) : particles(p), render(r) {
    render.AddSource(this);
}

// The render system is older than the particle world that owns this source,
// so it is still there to be left.
ParticleRenderSource::~ParticleRenderSource() {
    render.RemoveSource(this);
}

void ParticleRenderSource::SubmitDraws(DrawList& list) {
    lastCount = 0;
    for (const ParticleSystem* system : particles.Systems()) Submit(list, *system);
}

void ParticleRenderSource::Submit(DrawList& list, const ParticleSystem& system) {
    if (system.ParticleCount() == 0) return;
    // Looked up every frame: content may rename the sprite or the layer at any
    // time, and both lookups are allocation-free.
    const Sprite* sprite = Sprites::Find(system.spriteName);
    if (sprite == nullptr) {
        if (!system.spriteName.empty()) ReportMissingSprite(system.spriteName);
        return;  // nothing to draw with: a system may be a pure projectile stream
    }
    DrawLayer layer{SortingLayers::IdOrDefault(system.sortingLayerName), system.sortingOrder,
                    DrawSpace::World};
    if (const auto* blend = system.gameObject().GetComponent<ParticleBlend>()) layer.blend = blend->mode;
    const float aspect = sprite->rect.width > 0 ? sprite->rect.height / sprite->rect.width : 1.0f;
    for (const Particle& p : system.Particles()) {
        if (p.size <= 0 || p.color.a <= 0) continue;
        list.AddSprite(layer, *sprite, p.position, {p.size, p.size * aspect}, p.rotation, p.color);
        ++lastCount;
    }
}

void ParticleRenderSource::ReportMissingSprite(const std::string& name) {
    // Once per name, so a typo is told without flooding the log every frame.
    if (std::find(reported.begin(), reported.end(), name) != reported.end()) return;
    reported.push_back(name);
    Log::Error("[Particles] No sprite named " + name + "; its particles are not drawn");
}

}  // namespace qv
