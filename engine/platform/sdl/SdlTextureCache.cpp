/*
 * Keeps one SDL texture per engine texture id and brings it up to date when asked for. Get
 * compares versions: a match returns the stored copy, a mismatch uploads the pixels again, into
 * the same SDL texture if the size is unchanged. A copy whose source has gone is dropped at the
 * next Get for its id, or by Clear. The renderer must outlive the cache.
 */
#include "engine/platform/sdl/SdlTextureCache.h"

#include <string>

#include "engine/core/Log.h"

namespace qv {

SdlTextureCache::~SdlTextureCache() {
    Clear();
}

void SdlTextureCache::Clear() {
    for (auto& [id, entry] : entries) {
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    }
    entries.clear();
}

SDL_Texture* SdlTextureCache::Get(TextureId id) {
    if (id == 0) return nullptr;
    const Texture* source = Textures::Get(id);
    auto it = entries.find(id);
    if (source == nullptr) {
        if (it != entries.end()) {
            SDL_DestroyTexture(it->second.texture);
            entries.erase(it);
        }
        return nullptr;
    }
    if (it != entries.end() && it->second.version == source->version) return it->second.texture;

    Entry& entry = entries[id];
    // An SDL texture cannot be resized, so a new size needs a new one, and pointers from earlier
    // calls become invalid.
    if (entry.texture != nullptr && (entry.width != source->Width() || entry.height != source->Height())) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (entry.texture == nullptr) {
        entry.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          source->Width(), source->Height());
        if (entry.texture == nullptr) {
            Log::Error("[SdlTextureCache] Cannot create texture " + source->name + ": " + SDL_GetError());
            // Entries must not stay without a texture: a blank one has version 0 and would pass
            // the version test for a source at version 0, returning null without another try.
            entries.erase(id);
            return nullptr;
        }
        entry.width = source->Width();
        entry.height = source->Height();
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureScaleMode(
        entry.texture, source->filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The last argument is the bytes per row, four per pixel with no padding: 64 wide gives 256.
    SDL_UpdateTexture(entry.texture, nullptr, source->image.rgba.data(), source->Width() * 4);
    entry.version = source->version;
    ++uploads;
    return entry.texture;
}

}  // namespace qv
