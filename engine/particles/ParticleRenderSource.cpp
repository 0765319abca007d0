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
    // Drawing runs no content code, so sprites, textures and layers stay as
    // they are for the whole loop.
    RefreshFound();
    const std::span<ParticleSystem* const> systems = particles.Systems();
    constexpr std::size_t AHEAD = 2;
    for (std::size_t i = 0; i < systems.size(); ++i) {
        if (i + AHEAD < systems.size()) systems[i + AHEAD]->PrefetchForDrawing();
        Submit(list, *systems[i]);
    }
}

void ParticleRenderSource::RefreshFound() {
    // What the names name is found again after any change to sprites,
    // textures or layers.
    if (Sprites::Generation() == foundSprites && Sprites::ShapeGeneration() == foundShapes &&
        Textures::Epoch() == foundTextures && SortingLayers::Generation() == foundLayers)
        return;
    foundSprites = Sprites::Generation(), foundShapes = Sprites::ShapeGeneration();
    foundTextures = Textures::Epoch(), foundLayers = SortingLayers::Generation();
    for (std::size_t k = 0; k < foundCount; ++k) {
        Found& f = found[k];
        LookUp(f, std::string_view(f.sprite.data(), f.spriteLength), std::string_view(f.layer.data(), f.layerLength));
    }
}

ParticleRenderSource::Found& ParticleRenderSource::Find(const ParticleSystem& system) {
    // Content may rename a system's sprite or layer at any time: the names
    // are the key, compared with the entry they matched last.
    const std::string& spriteName = system.spriteName;
    const std::string& layerName = system.sortingLayerName;
    if (system.drawnNames < foundCount && found[system.drawnNames].Is(spriteName, layerName)) {
        return found[system.drawnNames];
    }
    for (std::size_t k = 0; k < foundCount; ++k) {
        if (found[k].Is(spriteName, layerName)) {
            system.drawnNames = static_cast<std::uint8_t>(k);
            return found[k];
        }
    }
    Found* f = &uncached;
    system.drawnNames = 0xFF;
    if (foundCount < found.size() && spriteName.size() <= found[0].sprite.size() &&
        layerName.size() <= found[0].layer.size()) {
        system.drawnNames = static_cast<std::uint8_t>(foundCount);
        f = &found[foundCount++];
        std::copy(spriteName.begin(), spriteName.end(), f->sprite.begin());
        std::copy(layerName.begin(), layerName.end(), f->layer.begin());
        f->spriteLength = static_cast<std::uint8_t>(spriteName.size());
        f->layerLength = static_cast<std::uint8_t>(layerName.size());
    }
    LookUp(*f, spriteName, layerName);
    return *f;
}

void ParticleRenderSource::LookUp(Found& f, std::string_view spriteName, std::string_view layerName) {
    f.found = Sprites::Find(spriteName);
    f.layerId = SortingLayers::IdOrDefault(layerName);
    if (f.found != nullptr) Shape(f);
}

void ParticleRenderSource::Shape(Found& f) {
    const Sprite& sprite = *f.found;
    f.shape.pivot = sprite.pivot;
    f.shape.aspect = sprite.rect.width > 0 ? sprite.rect.height / sprite.rect.width : 1.0f;
    const Rect uv = sprite.UvRect();
    f.shape.u0 = uv.x, f.shape.u1 = uv.XMax(), f.shape.vTop = uv.y, f.shape.vBottom = uv.YMax();
    f.texture = sprite.texture;
}

void ParticleRenderSource::Submit(DrawList& list, const ParticleSystem& system) {
    if (system.ParticleCount() == 0) return;
    Found& names = Find(system);
    const Sprite* sprite = names.found;
    if (sprite == nullptr) {
        if (!system.spriteName.empty()) ReportMissingSprite(system.spriteName);
        return;  // nothing to draw with: a system may be a pure projectile stream
    }
    const ParticleColumns drawn = system.Drawn();
    if (drawn.shown == 0) return;
    DrawLayer layer{names.layerId, system.sortingOrder, DrawSpace::World};
    layer.blend = system.Blend();
    // A sprite may be pointed at another texture in place: the uv follows it.
    if (names.texture != sprite->texture) Shape(names);
    // One run of quads for the whole system: its particles would be as many
    // items with the same key, one after another, which sort and draw alike.
    const auto shown = static_cast<std::uint32_t>(drawn.shown);
    const std::uint32_t first = list.AddQuads(layer, sprite->texture, shown);  // may move the vertices
    WriteParticleQuads(drawn, names.shape, list.WritableVertices().data() + first);
    lastCount += static_cast<int>(shown);
}

void ParticleRenderSource::ReportMissingSprite(const std::string& name) {
    // Once per name, so a typo is told without flooding the log every frame.
    if (std::find(reported.begin(), reported.end(), name) != reported.end()) return;
    reported.push_back(name);
    Log::Error("[Particles] No sprite named " + name + "; its particles are not drawn");
}

}  // namespace qv
