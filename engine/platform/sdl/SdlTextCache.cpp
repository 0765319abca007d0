/*
 * Finds a run's textures by a 64-bit hash and has SdlTextLayout draw them when they are absent.
 * Entries sit in numbered slots; the index maps a hash to a slot, and links inside the entries
 * chain the slots from latest used (head) to longest unused (tail). Get keeps all three in step: a
 * hit moves its slot to the front, a miss fills a new, colliding or evicted slot, then indexes and
 * links it. SDL frees textures with their renderer, so the cache must go first.
 */
#include "engine/platform/sdl/SdlTextCache.h"

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace qv {
namespace {

std::uint64_t Mix(std::uint64_t h, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;  // FNV-1a
    return h;
}

int Rounded(float v) {
    return static_cast<int>(std::lround(v));
}

// Takes ownership of the surface and frees it whether or not a texture results. Null passes
// through, so the result of Render can be handed in unchecked.
SDL_Texture* Upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        Log::Error(std::string("[SdlTextCache] Cannot create a text texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

}  // namespace

// At least one slot means a full cache has a tail to evict. Reserving them all up front keeps the
// vector from moving, so a pointer from Get holds until its slot is refilled or the cache is
// cleared.
SdlTextCache::SdlTextCache(SDL_Renderer* r, SdlTextLayout& l, int cap)
    : renderer(r), layout(l), capacity(cap < 1 ? 1 : cap) {
    entries.reserve(capacity);
    index.reserve(capacity * 2);
}

SdlTextCache::~SdlTextCache() {
    Clear();
}

void SdlTextCache::Clear() {
    for (Entry& e : entries) Release(e);
    entries.clear();
    index.clear();
    head = tail = -1;
}

void SdlTextCache::Release(Entry& e) {
    if (e.fill != nullptr) SDL_DestroyTexture(e.fill);
    if (e.outlined != nullptr) SDL_DestroyTexture(e.outlined);
    e.fill = e.outlined = nullptr;
}

// The sign is ignored and an outline is at least one pixel wide: -2.4 gives 2, 0.3 gives 1.
int SdlTextCache::OutlineOf(const TextStyle& style) {
    if (style.effect != TextEffect::Outline) return 0;
    return std::max(1, Rounded(std::fabs(style.effectDistance.x)));
}

std::uint64_t SdlTextCache::KeyOf(std::string_view utf8, const TextStyle& style) {
    std::uint64_t h = 14695981039346656037ull;
    h = Mix(h, utf8.data(), utf8.size());
    // A style field that changes the picture must be here, in Matches and in Entry. Colour is
    // absent because the pictures are white.
    const int fields[] = {Rounded(style.fontSize), Rounded(style.wrapWidth), OutlineOf(style),
                          static_cast<int>(style.align), Rounded(style.lineSpacing * 1000)};
    return Mix(h, fields, sizeof(fields));
}

bool SdlTextCache::Matches(const Entry& e, std::string_view utf8, const TextStyle& style) const {
    return e.text == utf8 && e.fontSize == Rounded(style.fontSize) &&
           e.wrapWidth == Rounded(style.wrapWidth) && e.outline == OutlineOf(style) &&
           e.align == style.align && Rounded(e.lineSpacing * 1000) == Rounded(style.lineSpacing * 1000);
}

void SdlTextCache::Unlink(int slot) {
    Entry& e = entries[slot];
    if (e.previous >= 0)
        entries[e.previous].next = e.next;
    else
        head = e.next;
    if (e.next >= 0)
        entries[e.next].previous = e.previous;
    else
        tail = e.previous;
    e.previous = e.next = -1;
}

void SdlTextCache::PushFront(int slot) {
    Entry& e = entries[slot];
    e.previous = -1;
    e.next = head;
    if (head >= 0) entries[head].previous = slot;
    head = slot;
    if (tail < 0) tail = slot;
}

const SdlTextCache::Entry* SdlTextCache::Get(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty()) return nullptr;
    const std::uint64_t key = KeyOf(utf8, style);
    if (auto it = index.find(key); it != index.end() && Matches(entries[it->second], utf8, style)) {
        Unlink(it->second);
        PushFront(it->second);
        return &entries[it->second];
    }

    int slot;
    if (auto it = index.find(key); it != index.end()) {
        slot = it->second;  // another run with the same hash gives its place up
        Unlink(slot);
        index.erase(it);
        Release(entries[slot]);
    } else if (static_cast<int>(entries.size()) < capacity) {
        slot = static_cast<int>(entries.size());
        entries.emplace_back();
    } else {
        // With capacity 2, the runs A, B, A, C evict B, as the second A moved to the front.
        slot = tail;  // the least recently used run makes room
        Unlink(slot);
        index.erase(entries[slot].key);
        Release(entries[slot]);
    }
    Entry& e = entries[slot];
    e.key = key;
    e.text.assign(utf8);
    e.fontSize = Rounded(style.fontSize);
    e.wrapWidth = Rounded(style.wrapWidth);
    e.outline = OutlineOf(style);
    e.align = style.align;
    e.lineSpacing = style.lineSpacing;
    e.margin = e.outline;
    // Both pictures get the same margin, hence the same size, so one width and height serve both.
    e.fill = Upload(renderer, layout.Render(utf8, style, e.margin, 0));
    e.outlined = e.outline > 0 ? Upload(renderer, layout.Render(utf8, style, e.margin, e.outline)) : nullptr;
    e.width = e.height = 0;
    if (e.fill != nullptr) SDL_QueryTexture(e.fill, nullptr, nullptr, &e.width, &e.height);
    ++rasterised;
    index.emplace(key, slot);
    PushFront(slot);
    return e.fill != nullptr ? &e : nullptr;
}

}  // namespace qv
