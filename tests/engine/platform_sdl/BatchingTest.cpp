// Batching: consecutive items with the same texture, clip and blend go out as
// one geometry call; the backend counts what it issues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/platform_sdl/SdlTestScene.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;

namespace {

// One row of the table below. Draw calls are checked against a range, because a large batch may be
// split; equal limits demand an exact number.
struct BatchCase {
    const char* name;
    int sprites;
    int textures;      // sprites take textures in turn
    int ordersModulo;  // sprite i sorts at order i % ordersModulo
    int maxDrawCalls;
    int minDrawCalls;
};

class BatchingTest : public test::NoDisplayTest, public ::testing::WithParamInterface<BatchCase> {};

// Texture and order both come from the sprite's index, so the two modulo values decide how often
// the texture changes once the list is sorted.
TEST_P(BatchingTest, DrawCallsFollowTextureChangesInDrawOrder) {
    const BatchCase& c = GetParam();
    World world;
    std::vector<const Sprite*> sprites;
    for (int t = 0; t < c.textures; ++t) {
        sprites.push_back(
            Sprites::OfTexture(test::SolidTexture("batch" + std::to_string(t), 8, 200, 100, 50)));
    }
    for (int i = 0; i < c.sprites; ++i) {
        auto* r = world.CreateObject("Bullet")->AddComponent<SpriteRenderer>();
        r->SetSprite(sprites[i % c.textures]);
        r->SetSortingLayerName("bullet");
        r->SetSortingOrder(i % c.ordersModulo);
        // Lays the sprites out in rows of 50. Sprite 75 is in column 25 of row 1, at about (0,
        // -8.7).
        r->transform().SetPosition({(i % 50) * 0.2f - 5, (i / 50) * 0.3f - 9, 0});
    }
    SdlFrameStats stats;
    const Image image = RenderToImage(world, 1080, 1920, &stats);
    ASSERT_GT(image.width, 0);
    // Every sprite drawn; a run of sprites with one key is one item of several quads.
    std::uint32_t quads = 0;
    // An item's count is divided by 4, one quad's corners, to get back to sprites. Counting items
    // would fall short, since a run of sprites can share one item.
    for (const DrawItem& item : world.System<RenderSystem>().LastList().Items()) quads += item.count / 4;
    EXPECT_EQ(quads, static_cast<std::uint32_t>(c.sprites));
    EXPECT_LE(stats.items, c.sprites);
    EXPECT_LE(stats.drawCalls, c.maxDrawCalls);
    EXPECT_GE(stats.drawCalls, c.minDrawCalls);
}

// With two textures on two orders, the even sprites all sort before the odd ones, giving 2 calls.
// With two textures on one order the sequence stays A, B, A, B, so 100 sprites need 100 calls.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchingTest,
    ::testing::Values(BatchCase{"ThousandsSharingATexture", 3000, 1, 1, 10, 1},
                      BatchCase{"ThousandsSharingATextureAcrossOrders", 3000, 1, 7, 10, 1},
                      // Each texture on its own order: two runs in draw order.
                      BatchCase{"TwoTexturesOnTheirOwnOrders", 3000, 2, 2, 2, 2},
                      // Same order, textures taking turns: submission order must be kept.
                      BatchCase{"TwoTexturesTakingTurns", 100, 2, 1, 100, 100}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

class BatchBreakTest : public test::NoDisplayTest {};

// Five items survive: two plain, two clipped and one additive. Each pair merges and the additive
// one stands alone, which makes three geometry calls.
TEST_F(BatchBreakTest, ClipAndBlendChangesStartNewBatches) {
    const TextureId t = test::SolidTexture("clip", 8, 10, 200, 10);
    DrawList list;
    const Rect quad{0, 0, 1, 1}, uv{0, 0, 1, 1};
    list.AddRect({}, t, quad, uv, Color::White());
    list.AddRect({}, t, quad, uv, Color::White());
    list.PushClip({0, 0, 500, 500});
    list.AddRect({}, t, quad, uv, Color::White());
    list.AddRect({}, t, quad, uv, Color::White());
    list.PopClip();
    list.AddRect({0, 0, DrawSpace::World, BlendMode::Additive}, t, quad, uv, Color::White());
    list.PushClip({0, 0, 0, 0});  // cut away entirely: not drawn
    list.AddRect({}, t, quad, uv, Color::White());
    list.PopClip();
    list.Sort();
    SdlOffscreenTarget target(200, 200);
    ASSERT_TRUE(target.Valid());
    target.Backend().Draw(list);
    EXPECT_EQ(target.Backend().LastFrame().geometryCalls, 3);
    EXPECT_EQ(target.Backend().LastFrame().items, 5);
}

// Covers building the draw list as well as drawing it, since both happen inside the counted loop.
TEST_F(BatchBreakTest, SteadyFramesAllocateNothingInTheBackend) {
    World world;
    const Sprite* sprite = Sprites::OfTexture(test::SolidTexture("steady", 8, 90, 90, 200));
    for (int i = 0; i < 500; ++i) {
        auto* r = world.CreateObject("Bullet")->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetSortingOrder(i % 3);
        r->transform().SetPosition({(i % 25) * 0.4f - 5, (i / 25) * 0.9f - 9, 0});
    }
    // Adds clipped, outlined text to the sprites, so the text path is held to the same rule.
    struct Hud : IRenderSource {
        void SubmitDraws(DrawList& list) override {
            list.PushClip({0, 0, 1080, 300});
            TextStyle style;
            style.effect = TextEffect::Outline;
            list.AddText({SortingLayers::Find("UI"), 0, DrawSpace::Screen}, "Score 12,500", {20, 280}, style);
            list.PopClip();
        }
    } hud;
    auto& render = world.System<RenderSystem>();
    render.AddSource(&hud);
    SdlOffscreenTarget target(1080, 1920);
    ASSERT_TRUE(target.Valid());
    // Uncounted frames come first, so that buffers and cached text can reach their lasting size
    // before counting starts.
    for (int frame = 0; frame < 3; ++frame) target.Backend().Draw(render.BuildFrame(1080, 1920));
    test::AllocationCounter counter;
    for (int frame = 0; frame < 5; ++frame) target.Backend().Draw(render.BuildFrame(1080, 1920));
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(target.Backend().LastFrame().textDraws, 1);
    // The render system was given the address of a local object that is destroyed before the
    // world, so it must be taken out here.
    render.RemoveSource(&hud);
}

}  // namespace
