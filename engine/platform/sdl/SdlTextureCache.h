#pragma once
// The GPU (or software renderer) copies of engine textures for one SDL
// renderer, uploaded on first use and again when a texture's version moves on.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace qv {

class SdlTextureCache {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer) : renderer(renderer) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // The SDL texture for an engine texture; nullptr for id 0 or an unknown id.
    SDL_Texture* Get(TextureId id);
    int UploadsSinceStart() const { return uploads; }
    void Clear();

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint32_t version = 0;
        int width = 0, height = 0;
    };
    SDL_Renderer* renderer;
    std::unordered_map<TextureId, Entry> entries;
    int uploads = 0;
};

}  // namespace qv
