#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/QuadCorners.h"
#include "engine/render/Sprite.h"

namespace qv {

void DrawList::Clear() {
    items.clear();
    vertices.clear();
    instances.clear();
    looks.clear();
    texts.clear();
    chars.clear();
    clips.clear();
    clipStack.clear();
    keys.clear();
    scratch.clear();
    sorted.clear();
    meshOpen = false;
}

void DrawList::Reserve(std::size_t itemRoom, std::size_t vertexRoom) {
    items.reserve(itemRoom);
    keys.reserve(itemRoom);
    scratch.reserve(itemRoom);
    sorted.reserve(itemRoom);
    vertices.reserve(vertexRoom);
}

DrawItem& DrawList::NewItem(const DrawLayer& layer, DrawKind kind, TextureId texture) {
    meshOpen = false;
    DrawItem& item = items.emplace_back();
    item.kind = kind;
    item.space = layer.space;
    item.blend = layer.blend;
    item.clip = clipStack.empty() ? std::int16_t{-1} : clipStack.back();
    item.sortingLayer = layer.sortingLayer;
    item.order = std::clamp(layer.order, -32768, 32767);
    item.submission = static_cast<std::uint32_t>(items.size() - 1);
    item.texture = texture;
    item.first = static_cast<std::uint32_t>(vertices.size());
    return item;
}

void DrawList::AddQuad(const DrawLayer& layer, TextureId texture, const Vector2 (&corners)[4],
                       const Vector2 (&uvs)[4], Color color) {
    DrawItem& item = NewItem(layer, DrawKind::Quad, texture);
    item.count = 4;
    // Most sprites are drawn untinted: white packs without rounding.
    const PackedColor packed = color == Color::White() ? PackedColor{} : PackedColor(color);
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], packed});
}

void DrawList::AddRect(const DrawLayer& layer, TextureId texture, const Rect& rect, const Rect& uv,
                       Color color) {
    const Vector2 corners[4] = {
        {rect.x, rect.y}, {rect.XMax(), rect.y}, {rect.XMax(), rect.YMax()}, {rect.x, rect.YMax()}};
    // uv rows run downwards: the bottom of the rectangle shows the uv rect's bottom row.
    const Vector2 uvs[4] = {{uv.x, uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.y}, {uv.x, uv.y}};
    AddQuad(layer, texture, corners, uvs, color);
}

void DrawList::AddSprite(const DrawLayer& layer, const Sprite& sprite, Vector2 position, Vector2 size,
                         float rotationDegrees, Color color, bool flipX, bool flipY) {
    // Corners relative to the pivot, before rotation.
    const float left = -sprite.pivot.x * size.x, bottom = -sprite.pivot.y * size.y;
    const QuadBox box{left, left + size.x, bottom, bottom + size.y};
    Vector2 corners[4];
    if (rotationDegrees == 0) {
        UprightCorners(position.x, position.y, box, corners);
    } else {
        const float rad = rotationDegrees * math::DEG2RAD;
        TurnedCorners(position.x, position.y, box, std::cos(rad), std::sin(rad), corners);
    }
    const Rect uv = sprite.UvRect();
    float u0 = uv.x, u1 = uv.XMax(), vTop = uv.y, vBottom = uv.YMax();
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    const Vector2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    AddQuad(layer, sprite.texture, corners, uvs, color);
}

void DrawList::BeginTriangles(const DrawLayer& layer, TextureId texture) {
    NewItem(layer, DrawKind::Triangles, texture);
    meshOpen = true;
}

void DrawList::AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    if (!meshOpen) {
        Log::Error("[DrawList] AddTriangle without an open mesh; call BeginTriangles first");
        return;
    }
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    items.back().count += 3;
}

std::uint32_t DrawList::AddUnfilled(const DrawLayer& layer, DrawKind kind, TextureId texture,
                                    std::uint32_t vertexCount) {
    DrawItem& item = NewItem(layer, kind, texture);
    item.count = vertexCount;
    vertices.resize(vertices.size() + item.count);
    return item.first;
}

std::uint32_t DrawList::AddLook(const QuadLook& look) {
    looks.push_back(look);
    return static_cast<std::uint32_t>(looks.size() - 1);
}

std::uint32_t DrawList::AddQuadInstances(const DrawLayer& layer, TextureId texture, std::uint32_t count) {
    DrawItem& item = NewItem(layer, DrawKind::QuadInstances, texture);
    item.first = static_cast<std::uint32_t>(instances.size());
    item.count = count;
    instances.resize(instances.size() + count);
    return item.first;
}

void DrawList::InstanceVertices(const QuadInstance& quad, DrawVertex (&out)[4]) const {
    // The arithmetic bulk producers did when they wrote corners themselves,
    // step for step, so the corners come out the same to the bit.
    const QuadLook& look = looks[quad.look];
    const float left = -look.pivot.x * quad.size.x, bottom = -look.pivot.y * quad.size.y;
    Vector2 corners[4];
    TurnedCorners(quad.position.x, quad.position.y, {left, left + quad.size.x, bottom, bottom + quad.size.y},
                  quad.cosine, quad.sine, corners);
    const float u0 = look.uv.x, u1 = look.uv.XMax(), vTop = look.uv.y, vBottom = look.uv.YMax();
    out[0] = {corners[0], {u0, vBottom}, look.color};
    out[1] = {corners[1], {u1, vBottom}, look.color};
    out[2] = {corners[2], {u1, vTop}, look.color};
    out[3] = {corners[3], {u0, vTop}, look.color};
}

std::uint32_t DrawList::AddTriangleMesh(const DrawLayer& layer, TextureId texture,
                                        std::uint32_t vertexCount) {
    return AddUnfilled(layer, DrawKind::Triangles, texture, vertexCount / 3 * 3);
}

std::uint32_t DrawList::AddQuads(const DrawLayer& layer, TextureId texture, std::uint32_t quadCount) {
    return AddUnfilled(layer, DrawKind::Quad, texture, quadCount * 4);
}

void DrawList::AddText(const DrawLayer& layer, std::string_view utf8, Vector2 position,
                       const TextStyle& style) {
    DrawItem& item = NewItem(layer, DrawKind::Text, 0);
    item.first = static_cast<std::uint32_t>(texts.size());
    TextRun& run = texts.emplace_back();
    run.firstChar = static_cast<std::uint32_t>(chars.size());
    run.charCount = static_cast<std::uint32_t>(utf8.size());
    run.position = position;
    run.style = style;
    chars.insert(chars.end(), utf8.begin(), utf8.end());
}

void DrawList::PushClip(const Rect& screenRect) {
    meshOpen = false;
    if (clips.size() >= static_cast<std::size_t>(MAX_CLIPS)) {
        Log::Error("[DrawList] Too many clip rectangles in one frame");
        clipStack.push_back(clipStack.empty() ? std::int16_t{-1} : clipStack.back());
        return;
    }
    Rect r = screenRect;
    if (!clipStack.empty() && clipStack.back() >= 0) r = Rect::Intersect(r, clips[clipStack.back()]);
    clips.push_back(r);
    clipStack.push_back(static_cast<std::int16_t>(clips.size() - 1));
}

void DrawList::PopClip() {
    meshOpen = false;
    if (clipStack.empty()) {
        Log::Error("[DrawList] PopClip without a pushed clip");
        return;
    }
    clipStack.pop_back();
}

void DrawList::Sort() {
    // One 64-bit key per item: rank (16 bits), order (16 bits), submission
    // (32 bits). Items are added in submission order, so a stable sort on the
    // upper half gives the full order: a least-significant-byte-first radix
    // sort over those four bytes, skipping bytes that are the same for every
    // item (usually most of them). Linear, and no allocation once the buffers
    // have grown.
    //
    // Both key buffers grow together and only past the largest frame so far
    // (with room to spare), so a frame a few items above the last peak does
    // not allocate.
    if (keys.capacity() < items.size()) {
        const std::size_t room = std::max(items.size() + items.size() / 2, std::size_t{256});
        keys.reserve(room);
        scratch.reserve(room);
        sorted.reserve(room);
    }
    keys.clear();
    // Items come in runs on one layer: the rank is looked up once a run.
    // On the way: which key bits differ between items, and whether the items
    // came in draw order already.
    int rankedLayer = -1;
    std::uint64_t rank = 0, anySet = 0, allSet = ~std::uint64_t{0}, last = 0;
    bool inOrder = true;
    for (const DrawItem& item : items) {
        if (item.sortingLayer != rankedLayer) {
            rankedLayer = item.sortingLayer;
            rank = static_cast<std::uint64_t>(SortingLayers::Rank(rankedLayer) & 0xFFFF);
        }
        const auto order = static_cast<std::uint64_t>(item.order + 32768) & 0xFFFF;
        const std::uint64_t key = rank << 48 | order << 32 | item.submission;
        inOrder = inOrder && key >= last;
        last = key;
        anySet |= key, allSet &= key;
        keys.push_back(key);
    }
    if (!inOrder) {
        // Only the upper bytes that differ between items need a pass; their
        // counts are made in one read of the keys (one table per byte, so
        // the counting of one byte does not wait on another's).
        const std::uint64_t differ = anySet ^ allSet;
        int shifts[4];
        int passes = 0;
        for (int shift = 32; shift < 64; shift += 8) {
            if (((differ >> shift) & 0xFF) != 0) shifts[passes++] = shift;
        }
        std::uint32_t counts[4][256];
        for (int p = 0; p < passes; ++p) std::fill(std::begin(counts[p]), std::end(counts[p]), 0u);
        for (const std::uint64_t key : keys) {
            for (int p = 0; p < passes; ++p) ++counts[p][(key >> shifts[p]) & 0xFF];
        }
        scratch.resize(keys.size());
        for (int p = 0; p < passes; ++p) {
            std::uint32_t at = 0;
            for (std::uint32_t& c : counts[p]) {
                const std::uint32_t n = c;
                c = at;
                at += n;
            }
            const int shift = shifts[p];
            std::uint64_t* const out = scratch.data();
            for (const std::uint64_t key : keys) out[counts[p][(key >> shift) & 0xFF]++] = key;
            keys.swap(scratch);
        }
    }
    sorted.clear();
    for (std::uint64_t key : keys) sorted.push_back(static_cast<std::uint32_t>(key & 0xFFFFFFFFu));
}

}  // namespace qv
