#include "engine/particles/ParticleRenderSource.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleQuads.h"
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

const ParticleRenderSource::Found& ParticleRenderSource::Find(const std::string& spriteName,
                                                            const std::string& layerName) {
    // Content may rename a system's sprite or layer at any time: the names
    // are the key, and what they name is found again after any change to
    // sprites, textures or layers.
    if (Sprites::Generation() != foundSprites || Textures::Epoch() != foundTextures ||
        SortingLayers::Generation() != foundLayers) {
        foundSprites = Sprites::Generation(), foundTextures = Textures::Epoch();
        foundLayers = SortingLayers::Generation();
        for (std::size_t k = 0; k < foundCount; ++k) {
            Found& f = found[k];
            f.found = Sprites::Find(std::string_view(f.sprite.data(), f.spriteLength));
            f.layerId = SortingLayers::IdOrDefault(std::string_view(f.layer.data(), f.layerLength));
        }
    }
    if (lastFound < foundCount && found[lastFound].Is(spriteName, layerName)) return found[lastFound];
    for (std::size_t k = 0; k < foundCount; ++k) {
        if (found[k].Is(spriteName, layerName)) return found[lastFound = k];
    }
    Found* f = &uncached;
    if (foundCount < found.size() && spriteName.size() <= found[0].sprite.size() &&
        layerName.size() <= found[0].layer.size()) {
        lastFound = foundCount;
        f = &found[foundCount++];
        std::copy(spriteName.begin(), spriteName.end(), f->sprite.begin());
        std::copy(layerName.begin(), layerName.end(), f->layer.begin());
        f->spriteLength = static_cast<std::uint8_t>(spriteName.size());
        f->layerLength = static_cast<std::uint8_t>(layerName.size());
    }
    f->found = Sprites::Find(spriteName);
    f->layerId = SortingLayers::IdOrDefault(layerName);
    return *f;
}

void ParticleRenderSource::Submit(DrawList& list, const ParticleSystem& system) {
    if (system.ParticleCount() == 0) return;
    const Found& names = Find(system.spriteName, system.sortingLayerName);
    const Sprite* sprite = names.found;
    if (sprite == nullptr) {
        if (!system.spriteName.empty()) ReportMissingSprite(system.spriteName);
        return;  // nothing to draw with: a system may be a pure projectile stream
    }
    const ParticleColumns drawn = system.Drawn();
    if (drawn.shown == 0) return;
    DrawLayer layer{names.layerId, system.sortingOrder, DrawSpace::World};
    layer.blend = system.Blend();
    ParticleQuadShape shape;
    shape.pivot = sprite->pivot;
    shape.aspect = sprite->rect.width > 0 ? sprite->rect.height / sprite->rect.width : 1.0f;
    const Rect uv = sprite->UvRect();
    shape.u0 = uv.x, shape.u1 = uv.XMax(), shape.vTop = uv.y, shape.vBottom = uv.YMax();
    // One run of quads for the whole system: its particles would be as many
    // items with the same key, one after another, which sort and draw alike.
    const auto shown = static_cast<std::uint32_t>(drawn.shown);
    const std::uint32_t first = list.AddQuads(layer, sprite->texture, shown);  // may move the vertices
    WriteParticleQuads(drawn, shape, list.WritableVertices().data() + first);
    lastCount += static_cast<int>(shown);
}

void ParticleRenderSource::ReportMissingSprite(const std::string& name) {
    // Once per name, so a typo is told without flooding the log every frame.
    if (std::find(reported.begin(), reported.end(), name) != reported.end()) return;
    reported.push_back(name);
    Log::Error("[Particles] No sprite named " + name + "; its particles are not drawn");
}

}  // namespace qv
