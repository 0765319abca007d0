// Textures and sprites looked up by name.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace qv;

namespace {

// Runs the name-keyed texture and sprite registries: each test creates textures, defines or looks
// up sprites over them, and checks what comes back. Both registries are static and outlive a test,
// so the fixture clears them after each one; otherwise a name left behind would be redefined
// rather than created by the next test.
class SpriteTest : public ::testing::Test {
protected:
    void TearDown() override {
        Sprites::Clear();
        Textures::Clear();
    }
};

TEST_F(SpriteTest, AtlasSpritesAreFoundByNameWithTheirRectangle) {
    const TextureId sheet = Textures::Create("ships", Image(256, 128));
    SpriteAtlas& atlas = Sprites::CreateAtlas("ships", sheet);
    atlas.Add("enemy_1", {0, 0, 64, 64});
    atlas.Add("enemy_2", {64, 0, 128, 64}, {0.5f, 0});
    const Sprite* s = Sprites::Find("enemy_2");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture, sheet);
    EXPECT_EQ(s->rect, (Rect{64, 0, 128, 64}));
    // Pixels over the 256 x 128 sheet: 64/256 = 0.25 across, then 128/256 and 64/128 give half of
    // each side.
    EXPECT_EQ(s->UvRect(), (Rect{0.25f, 0, 0.5f, 0.5f}));
    // 100 pixels make one world unit, so 128 x 64 becomes 1.28 x 0.64.
    EXPECT_EQ(s->WorldSize(), (Vector2{1.28f, 0.64f}));
    EXPECT_EQ(atlas.Find("enemy_1"), Sprites::Find("enemy_1"));
    EXPECT_EQ(Sprites::Find("enemy_3"), nullptr);
}

TEST_F(SpriteTest, WholeTextureIsASpriteOfItsNameAndFollowsNewPixels) {
    const TextureId id = Textures::Create("glow", Image(32, 16));
    const Sprite* s = Sprites::Find("glow");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rect, (Rect{0, 0, 32, 16}));
    EXPECT_EQ(Textures::Create("glow", Image(64, 64)), id);  // same name keeps the id
    EXPECT_EQ(Textures::Get(id)->version, 2u);
    // The pointer taken before the second Create stays valid, and its rectangle grows from 32 x 16
    // to the new picture's size.
    EXPECT_EQ(Sprites::Find("glow"), s);
    EXPECT_EQ(s->rect, (Rect{0, 0, 64, 64}));
}

TEST_F(SpriteTest, RedefinedAtlasKeepsSpritesThatRenderersHold) {
    SpriteAtlas& atlas = Sprites::CreateAtlas("ui", Textures::Create("ui1", Image(8, 8)));
    const Sprite* held = atlas.Add("button", {0, 0, 8, 8});
    const TextureId redrawn = Textures::Create("ui2", Image(8, 8));
    // No Add follows: reusing the atlas name alone moves its existing sprites to the new texture.
    Sprites::CreateAtlas("ui", redrawn);
    EXPECT_EQ(Sprites::Find("button"), held);
    EXPECT_EQ(held->texture, redrawn);
}

TEST_F(SpriteTest, BadPicturesAndUnknownSpritesAreLoggedNotFatal) {
    // Must exist before the failing calls, as the counts below rely on their messages.
    LogCapture capture;
    Image wrong(4, 4);
    wrong.rgba.resize(3);
    // Id 0 means no texture.
    EXPECT_EQ(Textures::Create("broken", wrong), 0u);
    World world;
    auto* renderer = world.CreateObject("S")->AddComponent<SpriteRenderer>();
    EXPECT_FALSE(renderer->SetSpriteByName("missing"));
    EXPECT_EQ(renderer->GetSprite(), nullptr);
    EXPECT_EQ(capture.Count("broken"), 1);
    EXPECT_EQ(capture.Count("missing"), 1);
}

}  // namespace
