// The enemy bullet sheet: every "EB_n" on one texture, each picture with a
// white-hot core, warm or violet, far from the player's cyan fire, and drawn
// the same every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/EnemyBulletSheet.h"
#include "content/procedural/ArtFactory.h"
#include "content/procedural/EnemyBulletArt.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/content/PictureProbes.h"

using namespace qv;
using namespace qv::procedural;
using qv::test::AlphaWeightedColour;
using qv::test::Coverage;

namespace {

double Distance(qv::test::MeanColour a, qv::test::MeanColour b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

TEST(EnemyBulletSheet, EveryPictureIsASpriteOfOneTexture) {
    quelvar::content::RegisterEnemyBulletSheet();
    quelvar::content::RegisterEnemyBulletSheet();  // again: kept, not drawn twice
    const SpriteAtlas* atlas = Sprites::FindAtlas(quelvar::content::ENEMY_BULLET_SHEET);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->Count(), static_cast<std::size_t>(EnemyBulletArt::COUNT));
    for (int n = 1; n <= quelvar::content::EnemyBulletPictureCount(); ++n) {
        const Sprite* sprite = Sprites::Find("EB_" + std::to_string(n));
        ASSERT_NE(sprite, nullptr) << n;
        EXPECT_EQ(sprite->texture, atlas->GetTexture());
        EXPECT_EQ(sprite->rect.width, EnemyBulletArt::PictureWidth(n));
        EXPECT_EQ(sprite->rect.height, EnemyBulletArt::PictureHeight(n));
    }
    EXPECT_EQ(Sprites::Find("EB_" + std::to_string(EnemyBulletArt::COUNT + 1)), nullptr);
}

TEST(EnemyBulletSheet, EachBulletReadsAsEnemyFire) {
    const qv::test::MeanColour player = AlphaWeightedColour(ArtFactory::PlayerBullet(24, 64));
    for (int n = 1; n <= EnemyBulletArt::COUNT; ++n) {
        SCOPED_TRACE(testing::Message() << "EB_" << n);
        const Image image = EnemyBulletArt::Paint(n);
        ASSERT_EQ(image.width, EnemyBulletArt::PictureWidth(n));
        ASSERT_EQ(image.height, EnemyBulletArt::PictureHeight(n));
        const double cover = Coverage(image);
        EXPECT_GT(cover, 0.25);
        EXPECT_LT(cover, 0.95);  // a soft edge, not a square
        // A white-hot pixel somewhere opaque.
        int hottest = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const auto* p = image.Pixel(x, y);
                if (p[3] >= 200) hottest = std::max(hottest, static_cast<int>(std::min({p[0], p[1], p[2]})));
            }
        }
        EXPECT_GT(hottest, 220);
        // Far from the player's cyan, and never a cool blue-green.
        const qv::test::MeanColour c = AlphaWeightedColour(image);
        EXPECT_GT(Distance(c, player), 80.0);
        EXPECT_GT(c.r, c.g * 0.75);
        // The same picture every run.
        const Image again = EnemyBulletArt::Paint(n);
        EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.end(), again.rgba.begin()));
    }
}

}  // namespace
