#pragma once
// Rasterised text runs kept as textures, least recently used out first, so a
// label that shows the same string frame after frame is drawn from its
// texture without laying it out again. A hit allocates nothing.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/sdl/SdlTextLayout.h"

namespace qv {

class SdlTextCache {
public:
    static constexpr int DEFAULT_CAPACITY = 256;

    struct Entry {
        std::uint64_t key = 0;
        std::string text;
        int fontSize = 0, wrapWidth = 0, outline = 0;
        int margin = 0;  // empty pixels round the block in both textures
        TextAlign align = TextAlign::Left;
        float lineSpacing = 1;
        SDL_Texture* fill = nullptr;
        SDL_Texture* outlined = nullptr;  // only for outlined text
        int width = 0, height = 0;        // texture size, margins included
        int previous = -1, next = -1;     // recency list
    };

    SdlTextCache(SDL_Renderer* renderer, SdlTextLayout& layout, int capacity = DEFAULT_CAPACITY);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The textures of a run, rasterised on a miss; nullptr for empty text.
    const Entry* Get(std::string_view utf8, const TextStyle& style);
    int Size() const { return static_cast<int>(index.size()); }
    int Rasterised() const { return rasterised; }  // misses since start
    void Clear();

private:
    static int OutlineOf(const TextStyle& style);
    static std::uint64_t KeyOf(std::string_view utf8, const TextStyle& style);
    bool Matches(const Entry& e, std::string_view utf8, const TextStyle& style) const;
    void Unlink(int slot);
    void PushFront(int slot);
    void Release(Entry& e);

    SDL_Renderer* renderer;
    SdlTextLayout& layout;
    int capacity;
    std::vector<Entry> entries;
    std::unordered_map<std::uint64_t, int> index;  // key -> slot
    int head = -1, tail = -1;
    int rasterised = 0;
};

}  // namespace qv
