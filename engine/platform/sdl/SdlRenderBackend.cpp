/*
 * Turns a sorted draw list into SDL calls. Draw prepares the output and the scale factors, then
 * gathers geometry into one vertex and index buffer for as long as texture, clip and blend stay
 * the same. Flush sends that batch; it runs when one of these changes, before each text run and at
 * the end, which preserves the list's order. Text is copied from cached textures made at output
 * size. List positions have y up and SDL's have y down, so ToOutput, ApplyClip and the shadow
 * offset each flip it.
 */
#include "engine/platform/sdl/SdlRenderBackend.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextMeasure.h"

namespace qv {
namespace {

// The rounding vertices are packed with, so text, background and quads agree.
SDL_Color ToSdl(PackedColor p) {
    return {p.r, p.g, p.b, p.a};
}
SDL_Color ToSdl(Color c) {
    return ToSdl(PackedColor(c));
}
SDL_BlendMode ToSdl(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* r)
    : renderer(r), textures(r), layout(fonts), textCache(r, layout) {
    vertices.reserve(4096);
    indices.reserve(6144);
    // Without a loaded face the measurer already in place stays in use. The lambda captures this,
    // so the destructor has to take it out again.
    if (fonts.FaceCount() > 0) {
        previousMeasurer = TextMeasure::Current();
        TextMeasure::SetMeasurer(
            [this](std::string_view utf8, const TextStyle& style) { return layout.Measure(utf8, style); });
        measuring = true;
    }
}

SdlRenderBackend::~SdlRenderBackend() {
    if (measuring) TextMeasure::SetMeasurer(std::move(previousMeasurer));
}

SDL_FPoint SdlRenderBackend::ToOutput(const DrawList& list, const DrawItem& item, Vector2 p) const {
    const Vector2 s = list.ToScreen(item, p);
    // With an output height of 1920 and a scale of 2, a screen y of 100 becomes 1920 - 200 = 1720.
    return {s.x * scaleX, static_cast<float>(outputHeight) - s.y * scaleY};
}

void SdlRenderBackend::Draw(const DrawList& list) {
    stats = {};
    int outputWidth = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    // Matches the clip just removed, so unclipped items need no further call. It also forgets the
    // last frame's index, which may mean another rectangle in this list.
    appliedClip = -1;
    const SDL_Color bg = ToSdl(list.Background());
    // An empty area, or one as large as the output, needs no bars and takes the plain clear below.
    const bool boxed = area.width > 0 && area.height > 0 &&
                       (area.width != outputWidth || area.height != outputHeight);
    if (boxed) {
        // The bars; then the area becomes the viewport, which SDL offsets
        // and clips every later call to (clip rectangles included).
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect viewport{area.x, area.y, area.width, area.height};
        SDL_RenderSetViewport(renderer, &viewport);
        // Unlike a clear, a filled rectangle obeys the draw blend mode, which an earlier Flush may
        // have left on alpha or additive.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(renderer, nullptr);
        // From here on both sizes mean the area, since positions inside a viewport are relative to
        // it. The scales and the y flip depend on this.
        outputWidth = area.width;
        outputHeight = area.height;
    } else {
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer);
    }
    const ViewTransform& view = list.View();
    // Output pixels per screen unit: 1080 pixels across a 540 wide view give 2. An empty view
    // falls back to 1, which avoids a division by zero.
    scaleX = view.screenWidth > 0 ? static_cast<float>(outputWidth) / view.screenWidth : 1;
    scaleY = view.screenHeight > 0 ? static_cast<float>(outputHeight) / view.screenHeight : 1;

    vertices.clear();
    indices.clear();
    const auto items = list.Items();
    for (std::uint32_t index : list.Sorted()) {
        const DrawItem& item = items[index];
        if (item.clip >= 0 && list.Clips()[item.clip].Empty()) continue;  // cut away entirely
        ++stats.items;
        if (item.kind == DrawKind::Text) {
            // Earlier geometry must go out first, or the text would end up beneath items sorted
            // before it.
            Flush(list);
            DrawText(list, item);
            continue;
        }
        if (item.count == 0) continue;
        if (!vertices.empty() &&
            (item.texture != batch.id || item.clip != batch.clip || item.blend != batch.blend)) {
            Flush(list);
        }
        // An empty buffer marks the start of a batch, so the texture is looked up once per batch
        // rather than once per item.
        if (vertices.empty()) {
            batch.id = item.texture;
            batch.texture = textures.Get(item.texture);
            batch.clip = item.clip;
            batch.blend = item.blend;
        }
        // The buffer is still empty at this point, so the next item looks up its own texture. Id 0
        // means plain coloured geometry, for which a null texture is right.
        if (item.texture != 0 && batch.texture == nullptr)
            continue;  // unknown texture: nothing sensible to show
        AppendGeometry(list, item);
    }
    Flush(list);
}

void SdlRenderBackend::AppendGeometry(const DrawList& list, const DrawItem& item) {
    // Indices count from the start of the whole batch, so this item's begin after the vertices
    // already gathered.
    const int base = static_cast<int>(vertices.size());
    auto add = [&](const DrawVertex& v) {
        vertices.push_back({ToOutput(list, item, v.position), ToSdl(v.color), {v.uv.x, v.uv.y}});
    };
    if (item.kind == DrawKind::QuadInstances) {
        // Worked out here, where they are drawn, as their producers once did,
        // and handed over as the meshes they stand for were: six vertices a
        // quad, none shared. SDL's software renderer treats shared corners
        // differently (it may copy such a pair as a rectangle), and the pixels
        // must stay those of the meshes.
        DrawVertex corners[4];
        for (const QuadInstance& quad : list.InstancesOf(item)) {
            list.InstanceVertices(quad, corners);
            for (int k : {0, 1, 2, 0, 2, 3}) {
                indices.push_back(static_cast<int>(vertices.size()));
                add(corners[k]);
            }
        }
        return;
    }
    for (const DrawVertex& v : list.VerticesOf(item)) add(v);
    if (item.kind == DrawKind::Quad) {
        // Top-left, top-right, bottom-right, then top-left, bottom-right,
        // bottom-left (corners come bottom-left first, y up): SDL's software
        // renderer recognises upright quads in this order and copies them as
        // rectangles, several times faster than filling two triangles.
        for (std::uint32_t q = 0; q + 4 <= item.count; q += 4) {
            // With 8 vertices already in the batch, the second quad (q = 4) starts its triangles
            // at index 8 + 4 + 3 = 15.
            for (int k : {3, 2, 1, 3, 1, 0}) indices.push_back(base + static_cast<int>(q) + k);
        }
    } else {
        for (std::uint32_t k = 0; k < item.count; ++k) indices.push_back(base + static_cast<int>(k));
    }
}

bool SdlRenderBackend::ApplyClip(const DrawList& list, int clip) {
    // Compares indices into the current list's clips, which is enough because Draw resets the
    // value for each list.
    if (clip == appliedClip) return true;
    appliedClip = clip;
    if (clip < 0) return SDL_RenderSetClipRect(renderer, nullptr) == 0;
    const Rect& r = list.Clips()[clip];
    // Edges are rounded outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes
    // 10 to 21, a width of 11.
    const int x0 = static_cast<int>(std::floor(r.x * scaleX));
    const int x1 = static_cast<int>(std::ceil(r.XMax() * scaleX));
    // The upper edge in y-up space becomes the smaller SDL y. At a height of 1000, a clip from
    // 100.2 to 300.5 gives top 699 and bottom 900.
    const int top = outputHeight - static_cast<int>(std::ceil(r.YMax() * scaleY));
    const int bottom = outputHeight - static_cast<int>(std::floor(r.y * scaleY));
    const SDL_Rect rect{x0, top, std::max(1, x1 - x0), std::max(1, bottom - top)};
    return SDL_RenderSetClipRect(renderer, &rect) == 0;
}

void SdlRenderBackend::Flush(const DrawList& list) {
    if (vertices.empty()) return;
    ApplyClip(list, batch.clip);
    // SDL takes the blend mode from the texture for textured geometry and from the renderer for
    // untextured geometry.
    if (batch.texture != nullptr)
        SDL_SetTextureBlendMode(batch.texture, ToSdl(batch.blend));
    else
        SDL_SetRenderDrawBlendMode(renderer, ToSdl(batch.blend));
    // The draw call stands first in the condition, so it runs on each flush even after an error
    // has been reported.
    if (SDL_RenderGeometry(renderer, batch.texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size())) != 0 &&
        !geometryErrorReported) {
        // Once: a refused batch repeats every frame.
        geometryErrorReported = true;
        Log::Error(std::string("[SdlRenderBackend] A batch was not drawn: ") + SDL_GetError());
    }
    ++stats.geometryCalls;
    ++stats.drawCalls;
    // Emptying the buffers also ends the batch: Draw takes a new texture, clip and blend from the
    // next item.
    vertices.clear();
    indices.clear();
}

void SdlRenderBackend::DrawText(const DrawList& list, const DrawItem& item) {
    const TextRun& run = list.TextOf(item);
    // Rasterised at output resolution, so text stays sharp on dense screens.
    TextStyle style = run.style;
    // Changes a copy of the style, so the list keeps its own units. The scaled size and wrap width
    // are also what the cache is asked for.
    style.fontSize *= scaleY;
    style.wrapWidth *= scaleX;
    const SdlTextCache::Entry* entry = textCache.Get(list.StringOf(run), style);
    if (entry == nullptr || entry->fill == nullptr) return;
    ApplyClip(list, item.clip);

    // The texture has a margin on all sides that alignment must not count. A 108 wide entry with a
    // margin of 4 has a 100 wide block; centred on 300 the block starts at 250 and the texture at
    // 246.
    const float blockW = static_cast<float>(entry->width - 2 * entry->margin);
    const float blockH = static_cast<float>(entry->height - 2 * entry->margin);
    const SDL_FPoint anchor = ToOutput(list, item, run.position);
    float left = anchor.x, top = anchor.y;
    if (style.align == TextAlign::Center) left -= blockW * 0.5f;
    if (style.align == TextAlign::Right) left -= blockW;
    if (style.verticalAlign == TextVerticalAlign::Middle) top -= blockH * 0.5f;
    if (style.verticalAlign == TextVerticalAlign::Bottom) top -= blockH;
    // Whole-pixel positions keep the text from being blurred by filtering. The margin is taken off
    // after rounding, so the block itself lands on the rounded position.
    const SDL_FRect target{std::round(left) - entry->margin, std::round(top) - entry->margin,
                           static_cast<float>(entry->width), static_cast<float>(entry->height)};

    auto copy = [&](SDL_Texture* texture, Color color, float dx, float dy) {
        const SDL_Color c = ToSdl(color);
        // Colour and alpha stay set on a cached texture, so both are set again before each copy;
        // the shadow and the fill even use the same texture with different colours.
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_FRect at = target;
        at.x += dx;
        at.y += dy;
        SDL_RenderCopyF(renderer, texture, nullptr, &at);
        ++stats.drawCalls;
    };
    if (style.effect == TextEffect::Shadow) {
        // Drawn before the fill so that it lies beneath. The distance has y up, hence the minus:
        // (2, -2) at a scale of 2 moves the shadow 4 pixels right and 4 down.
        copy(entry->fill, style.effectColor, std::round(style.effectDistance.x * scaleX),
             std::round(-style.effectDistance.y * scaleY));
    } else if (style.effect == TextEffect::Outline && entry->outlined != nullptr) {
        // The outline has its own texture, placed in the same rectangle as the fill that then
        // covers its middle.
        copy(entry->outlined, style.effectColor, 0, 0);
    }
    copy(entry->fill, style.color, 0, 0);
    ++stats.textDraws;
}

}  // namespace qv
