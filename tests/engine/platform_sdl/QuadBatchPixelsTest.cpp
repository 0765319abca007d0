// Bulk quads draw the pixels of what they stand for: a run of quad
// instances (bullets) the pixels of the triangle meshes bulk producers used
// to write themselves, a run of sprite quads (particles) the pixels of one
// sprite item per quad. Drawn by SDL's software renderer into memory, turned,
// scaled, upright and tinted, compared pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/engine/platform_sdl/SdlTestScene.h"

using namespace qv;

namespace {

class QuadBatchPixels : public test::NoDisplayTest {
protected:
    void SetUp() override {
        // A picture with a different colour in every corner, so a texture
        // coordinate off by a corner shows.
        Image image(16, 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                std::uint8_t* p = image.Pixel(x, y);
                p[0] = static_cast<std::uint8_t>(x * 16), p[1] = static_cast<std::uint8_t>(y * 16);
                p[2] = static_cast<std::uint8_t>((x + y) * 8), p[3] = static_cast<std::uint8_t>(128 + x * 8);
            }
        }
        texture = Textures::Create("QuadBatchSheet", std::move(image));
        sprite = Sprites::CreateAtlas("QuadBatchSheet", texture).Add("Shard", Rect(2, 3, 12, 10), {0.3f, 0.6f});
    }
    void TearDown() override {
        Sprites::Clear();
        Textures::Clear();
    }
    static DrawList NewList() {
        DrawList list;
        ViewTransform view;
        view.orthographicSize = 2;
        view.screenWidth = 240;
        view.screenHeight = 320;
        list.SetView(view);
        return list;
    }
    static Image Draw(DrawList& list) {
        list.Sort();
        SdlOffscreenTarget target(240, 320);
        EXPECT_TRUE(target.Valid());
        if (!target.Valid()) return {};
        target.Backend().Draw(list);
        return target.ReadImage();
    }
    struct Placed {
        Vector2 at;
        float degrees, scale;
        Color tint;
    };
    static std::vector<Placed> Scatter() {
        std::vector<Placed> out;
        for (int i = 0; i < 24; ++i) {
            const float degrees = i % 4 == 0 ? 0.0f : (i % 4 == 1 ? 90.0f : 17.0f * static_cast<float>(i));
            out.push_back({{static_cast<float>(i % 6) * 0.5f - 1.3f, static_cast<float>(i / 6) * 0.9f - 1.4f},
                           degrees, 2.0f + 0.3f * static_cast<float>(i % 5),
                           {1, 0.25f + 0.03f * static_cast<float>(i), 0.8f, i % 3 == 0 ? 1.0f : 0.6f}});
        }
        return out;
    }
    TextureId texture = 0;
    const Sprite* sprite = nullptr;
};

TEST_F(QuadBatchPixels, QuadInstancesDrawTheTrianglesOfTheMeshesTheyReplace) {
    const std::vector<Placed> quads = Scatter();
    const DrawLayer layer{SortingLayers::DEFAULT_ID, 2};
    const Rect uv = sprite->UvRect();
    const Vector2 size = sprite->WorldSize();

    // Before: each quad as two triangles (bottom-left, bottom-right,
    // top-right) and (bottom-left, top-right, top-left) of one mesh.
    DrawList mesh = NewList();
    mesh.BeginTriangles(layer, texture);
    for (const Placed& q : quads) {
        const float rad = q.degrees * math::DEG2RAD, c = std::cos(rad), s = std::sin(rad);
        const float w = size.x * q.scale, h = size.y * q.scale;
        const float left = -sprite->pivot.x * w, right = left + w, bottom = -sprite->pivot.y * h, top = bottom + h;
        auto at = [&](float lx, float ly) { return Vector2{q.at.x + lx * c - ly * s, q.at.y + lx * s + ly * c}; };
        const DrawVertex bl{at(left, bottom), {uv.x, uv.YMax()}, q.tint}, br{at(right, bottom), {uv.XMax(), uv.YMax()}, q.tint},
            tr{at(right, top), {uv.XMax(), uv.y}, q.tint}, tl{at(left, top), {uv.x, uv.y}, q.tint};
        mesh.AddTriangle(bl, br, tr);
        mesh.AddTriangle(bl, tr, tl);
    }

    // After: instances, one look per tint.
    DrawList instanced = NewList();
    std::vector<std::uint32_t> looks;
    for (const Placed& q : quads) looks.push_back(instanced.AddLook({sprite->pivot, uv, q.tint}));
    const std::uint32_t first = instanced.AddQuadInstances(layer, texture, static_cast<std::uint32_t>(quads.size()));
    for (std::size_t k = 0; k < quads.size(); ++k) {
        const Placed& q = quads[k];
        const float rad = q.degrees * math::DEG2RAD;
        instanced.WritableInstances()[first + k] = {
            q.at, std::cos(rad), std::sin(rad), {size.x * q.scale, size.y * q.scale}, looks[k]};
    }

    const Image before = Draw(mesh), after = Draw(instanced);
    ASSERT_GT(before.width, 0);
    std::size_t lit = 0;
    for (std::size_t i = 3; i < before.rgba.size(); i += 4) lit += before.rgba[i - 3] != 0 || before.rgba[i - 2] != 0 ? 1 : 0;
    EXPECT_GT(lit, 2000u) << "the quads cover part of the screen";
    EXPECT_EQ(before.rgba, after.rgba);
}

TEST_F(QuadBatchPixels, ARunOfSpriteQuadsDrawsThePixelsOfOneSpriteItemEach) {
    const std::vector<Placed> quads = Scatter();
    const DrawLayer layer{SortingLayers::DEFAULT_ID, 0, DrawSpace::World, BlendMode::Additive};
    DrawList items = NewList();
    for (const Placed& q : quads) items.AddSprite(layer, *sprite, q.at, {q.scale, q.scale * 0.8f}, q.degrees, q.tint);
    // The same quads written in place as one run, corners as AddSprite puts them.
    DrawList run = NewList();
    const std::uint32_t first = run.AddQuads(layer, texture, static_cast<std::uint32_t>(quads.size()));
    for (std::size_t k = 0; k < quads.size(); ++k) {
        const DrawItem& single = items.Items()[k];
        const auto corners = items.VerticesOf(single);
        for (int v = 0; v < 4; ++v) run.WritableVertices()[first + k * 4 + v] = corners[v];
    }
    ASSERT_EQ(run.Size(), 1u);
    const Image before = Draw(items), after = Draw(run);
    ASSERT_GT(before.width, 0);
    EXPECT_EQ(before.rgba, after.rgba);
}

}  // namespace
