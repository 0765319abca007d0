#pragma once
// One frame's drawing, independent of any backend: quads, triangle meshes and
// text runs, each on a sorting layer with an order, plus the clip rectangles
// they are cut by. Renderers, particle systems and the UI toolkit add to it;
// a backend draws it in draw order: sorting layer rank, then order within the
// layer, then submission (the order things were added).
//
// Positions are world units for DrawSpace::World and screen pixels (origin
// bottom-left) for DrawSpace::Screen. Texture coordinates run 0..1 with the
// origin top-left, as image rows do. Clear() keeps every buffer's capacity, so
// a steady frame adds to it without allocating.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PackedColor.h"
#include "engine/render/Rect.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Texture.h"
#include "engine/render/ViewTransform.h"

namespace qv {

struct Sprite;

enum class DrawSpace : std::uint8_t { World, Screen };
enum class DrawKind : std::uint8_t {
    // Quads of 4 vertices each (bottom-left, bottom-right, top-right,
    // top-left), drawn as sprites are: one quad, or a run of them from one
    // source that would otherwise be as many items with the same key.
    Quad,
    // Quads given as QuadInstances (first and count index InstancesOf()),
    // filled as a triangle mesh: (bottom-left, bottom-right, top-right) and
    // (bottom-left, top-right, top-left) each, the triangles bulk producers
    // drew when they wrote the vertices themselves.
    QuadInstances,
    Triangles,  // a triangle list: every 3 vertices one triangle
    Text,       // a text run, laid out and rasterised by the backend
};
enum class BlendMode : std::uint8_t {
    Alpha,     // the usual see-through blend
    Additive,  // glows and sparks: adds light
};
enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class TextVerticalAlign : std::uint8_t { Top, Middle, Bottom };
enum class TextEffect : std::uint8_t { None, Shadow, Outline };

// Where an item sorts and which space its positions are in.
struct DrawLayer {
    int sortingLayer = SortingLayers::DEFAULT_ID;  // a SortingLayers id
    int order = 0;                                 // within the layer; kept to -32768..32767
    DrawSpace space = DrawSpace::World;
    BlendMode blend = BlendMode::Alpha;
};

struct DrawVertex {
    Vector2 position;
    Vector2 uv;
    PackedColor color;
};

// A quad given by where it stands rather than by its corners, for bulk
// producers (bullets): 28 bytes a quad instead of four 20-byte vertices, and
// no corner is worked out unless a backend draws it (a headless frame never
// does). Its corners are those of a picture of `size` turned about its pivot
// (DrawList::InstanceVertices).
struct QuadInstance {
    Vector2 position;            // where the pivot stands
    float cosine = 1, sine = 0;  // the turn
    Vector2 size;                // drawn width and height, world units
    std::uint32_t look = 0;      // index into the list's looks
};
// What quads of one picture share: pivot (fraction of the size, origin
// bottom-left), texture rectangle (0..1, origin top-left) and tint.
struct QuadLook {
    Vector2 pivot{0.5f, 0.5f};
    Rect uv{0, 0, 1, 1};
    PackedColor color;
};

// Vertex storage that grows without writing the new vertices first: meshes
// filled in place (AddTriangleMesh, AddQuads, AddQuadInstances) are written once, not twice. Every vertex
// is written by its producer before the list is read.
template <typename T>
struct UnfilledAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() = default;
    template <typename U>
    UnfilledAllocator(const UnfilledAllocator<U>&) {}  // NOLINT: allocators convert implicitly
    template <typename U>
    void construct(U*) noexcept {}
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

struct TextStyle {
    float fontSize = 32;  // pixel height of the font
    Color color = Color::White();
    TextEffect effect = TextEffect::None;
    Color effectColor = Color::Black();
    Vector2 effectDistance{1, -1};  // pixels: the shadow's offset, the outline's thickness (x)
    float wrapWidth = 0;            // pixels; 0 keeps every line whole
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    float lineSpacing = 1;  // times the font's line height
};

struct DrawItem {
    DrawKind kind = DrawKind::Quad;
    DrawSpace space = DrawSpace::World;
    BlendMode blend = BlendMode::Alpha;
    std::int16_t clip = -1;  // index into Clips(); -1 draws unclipped
    int sortingLayer = 0;
    int order = 0;
    std::uint32_t submission = 0;  // its index in Items()
    TextureId texture = 0;
    std::uint32_t first = 0;  // first vertex (quads, Triangles) or text run index (Text)
    std::uint32_t count = 0;  // vertex count (quads, Triangles); 0 for Text
};

// A text run: the anchor point is the block's left, centre or right edge
// (by align) at its top, middle or bottom (by verticalAlign).
struct TextRun {
    std::uint32_t firstChar = 0;
    std::uint32_t charCount = 0;
    Vector2 position;
    TextStyle style;
};

class DrawList {
public:
    static constexpr int MAX_CLIPS = 32767;

    // Empties the list for a new frame, keeping every buffer's capacity.
    void Clear();
    // Room for this many items and vertices (the sort's buffers too), made
    // ahead, so that a frame with more of them than ever does not grow the list.
    void Reserve(std::size_t itemRoom, std::size_t vertexRoom);
    void SetView(const ViewTransform& value) { view = value; }
    const ViewTransform& View() const { return view; }
    void SetBackground(Color value) { background = value; }
    Color Background() const { return background; }

    // --- adding ---
    // A quad with explicit corners (bottom-left, bottom-right, top-right,
    // top-left) and their texture coordinates.
    void AddQuad(const DrawLayer& layer, TextureId texture, const Vector2 (&corners)[4],
                 const Vector2 (&uvs)[4], Color color);
    // An axis-aligned rectangle showing `uv` (a texture rect, origin top-left).
    void AddRect(const DrawLayer& layer, TextureId texture, const Rect& rect, const Rect& uv, Color color);
    // A sprite placed by its pivot at `position`, `size` in the layer's units,
    // rotated by `rotationDegrees` about the pivot.
    void AddSprite(const DrawLayer& layer, const Sprite& sprite, Vector2 position, Vector2 size,
                   float rotationDegrees, Color color, bool flipX = false, bool flipY = false);
    // Opens a triangle mesh; AddTriangle appends to it until anything else is added.
    void BeginTriangles(const DrawLayer& layer, TextureId texture);
    void AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
    // A triangle mesh of `vertexCount` vertices (a multiple of 3), or a run
    // of `quadCount` sprite quads (4 vertices each), to be filled in place
    // through WritableVertices(); returns the index of the first vertex. Bulk
    // producers (strips, particles) write straight into the list.
    std::uint32_t AddTriangleMesh(const DrawLayer& layer, TextureId texture, std::uint32_t vertexCount);
    std::uint32_t AddQuads(const DrawLayer& layer, TextureId texture, std::uint32_t quadCount);
    // A look for this frame's quad instances; returns its index.
    std::uint32_t AddLook(const QuadLook& look);
    // `count` quad instances to be filled in place through
    // WritableInstances(); returns the index of the first.
    std::uint32_t AddQuadInstances(const DrawLayer& layer, TextureId texture, std::uint32_t count);
    std::span<QuadInstance> WritableInstances() { return instances; }
    std::span<DrawVertex> WritableVertices() { return vertices; }
    void AddText(const DrawLayer& layer, std::string_view utf8, Vector2 position, const TextStyle& style);

    // Items added while a clip is pushed are cut to it (screen pixels); a
    // nested clip is cut to its parent.
    void PushClip(const Rect& screenRect);
    void PopClip();

    // --- reading (backends, tests) ---
    std::span<const DrawItem> Items() const { return items; }
    std::span<const DrawVertex> Vertices() const { return vertices; }
    // The vertices of a Quad, Triangles item (QuadInstances: InstancesOf).
    std::span<const DrawVertex> VerticesOf(const DrawItem& item) const {
        return std::span<const DrawVertex>(vertices).subspan(item.first, item.count);
    }
    std::span<const QuadInstance> InstancesOf(const DrawItem& item) const {
        return std::span<const QuadInstance>(instances).subspan(item.first, item.count);
    }
    const QuadLook& LookOf(const QuadInstance& quad) const { return looks[quad.look]; }
    // An instance's corners (bottom-left, bottom-right, top-right, top-left).
    void InstanceVertices(const QuadInstance& quad, DrawVertex (&out)[4]) const;
    const TextRun& TextOf(const DrawItem& item) const { return texts[item.first]; }
    std::string_view StringOf(const TextRun& run) const {
        return {chars.data() + run.firstChar, run.charCount};
    }
    std::span<const Rect> Clips() const { return clips; }
    std::size_t Size() const { return items.size(); }

    // Puts the items in draw order; Sorted() then lists their indices in it.
    void Sort();
    std::span<const std::uint32_t> Sorted() const { return sorted; }

    // Converts an item's position to screen pixels (origin bottom-left).
    Vector2 ToScreen(const DrawItem& item, Vector2 position) const {
        return item.space == DrawSpace::World ? view.WorldToScreen(position) : position;
    }

private:
    DrawItem& NewItem(const DrawLayer& layer, DrawKind kind, TextureId texture);
    std::uint32_t AddUnfilled(const DrawLayer& layer, DrawKind kind, TextureId texture, std::uint32_t vertexCount);

    ViewTransform view;
    Color background = Color::Black();
    std::vector<DrawItem> items;
    std::vector<DrawVertex, UnfilledAllocator<DrawVertex>> vertices;
    std::vector<QuadInstance, UnfilledAllocator<QuadInstance>> instances;
    std::vector<QuadLook> looks;
    std::vector<TextRun> texts;
    std::vector<char> chars;
    std::vector<Rect> clips;
    std::vector<std::int16_t> clipStack;
    std::vector<std::uint64_t> keys, scratch;
    std::vector<std::uint32_t> sorted;
    bool meshOpen = false;
};

}  // namespace qv
