// The first set of pictures: sizes, coverage, palette, symmetry, determinism,
// and the background's vertical tiling.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "content/procedural/ArtFactory.h"
#include "content/procedural/ContactSheet.h"
#include "tests/content/PictureProbes.h"

using namespace qv;
using namespace qv::procedural;
using qv::test::Alpha;
using qv::test::AlphaWeightedColour;
using qv::test::Coverage;
using qv::test::RowDifference;

namespace {
// Draws pictures with ArtFactory and measures them rather than comparing stored pixels, so the art
// may be retuned as long as it stays within the limits. PICTURES pairs each draw function with its
// expected size, coverage range and palette, and the size, colour and determinism tests loop over
// that table. The bullet, ship, background and contact sheet tests choose their own pictures and
// sizes, so a new row in the table does not reach them.
enum class Palette { Cool, Warm, Any };

struct Picture {
    const char* name;
    // A function rather than a finished picture, so a test can ask for the same picture twice and
    // compare the results.
    std::function<Image()> draw;
    int width, height;
    // Limits on Coverage at its default threshold, which counts pixels with alpha 16 or more. For
    // the 128 by 128 player ship, 0.25 to 0.65 allows 4096 to 10649 of the 16384 pixels.
    double minCoverage, maxCoverage;
    Palette palette;
};

const Picture PICTURES[] = {
    {"player ship", [] { return ArtFactory::PlayerShip(128); }, 128, 128, 0.25, 0.65, Palette::Cool},
    {"enemy ship", [] { return ArtFactory::EnemyShip(128); }, 128, 128, 0.3, 0.75, Palette::Warm},
    {"player bullet", [] { return ArtFactory::PlayerBullet(24, 64); }, 24, 64, 0.3, 0.9, Palette::Cool},
    {"enemy bullet", [] { return ArtFactory::EnemyBullet(32); }, 32, 32, 0.3, 0.85, Palette::Warm},
    {"explosion particle", [] { return ArtFactory::ExplosionParticle(64); }, 64, 64, 0.4, 0.85, Palette::Warm},
    {"glow", [] { return ArtFactory::Glow(64); }, 64, 64, 0.2, 0.75, Palette::Any},
};

// The brightest opaque pixel's smallest channel: near 255 means white-hot.
int HottestCore(const Image& image) {
    int best = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto* p = image.Pixel(x, y);
            if (p[3] < 200) continue;
            // Taking the smallest channel makes a saturated colour score low: (255, 200, 40) gives
            // 40, while (250, 245, 238) gives 238. With no pixel of alpha 200 or more the result
            // stays 0.
            best = std::max(best, static_cast<int>(std::min({p[0], p[1], p[2]})));
        }
    }
    return best;
}
}  // namespace

TEST(FirstSetArtTest, EveryPictureHasItsSizeAPlausibleCoverageAndAClearBorder) {
    for (const Picture& p : PICTURES) {
        const Image image = p.draw();
        // A wrong size ends the whole test here, so the pictures after it in the table go
        // unchecked in that run.
        ASSERT_EQ(image.width, p.width) << p.name;
        ASSERT_EQ(image.height, p.height) << p.name;
        const double coverage = Coverage(image);
        EXPECT_GE(coverage, p.minCoverage) << p.name;
        EXPECT_LE(coverage, p.maxCoverage) << p.name;
        // Nothing touches the edge, so sprites never show a cut-off border.
        int border = 0;
        for (int x = 0; x < image.width; ++x) border = std::max({border, Alpha(image, x, 0), Alpha(image, x, image.height - 1)});
        for (int y = 0; y < image.height; ++y) border = std::max({border, Alpha(image, 0, y), Alpha(image, image.width - 1, y)});
        // 16 is also Coverage's default threshold, so a picture that passes has no border pixel
        // that counts as covered.
        EXPECT_LT(border, 16) << p.name;
    }
}

TEST(FirstSetArtTest, ThePlayerIsCoolAndTheEnemiesWarm) {
    for (const Picture& p : PICTURES) {
        // The glow has no palette of its own to keep, so neither margin applies to it.
        if (p.palette == Palette::Any) continue;
        const auto colour = AlphaWeightedColour(p.draw());
        if (p.palette == Palette::Cool) {
            EXPECT_GT(colour.b, colour.r + 40) << p.name;
        } else {
            EXPECT_GT(colour.r, colour.b + 60) << p.name;
        }
    }
}

TEST(FirstSetArtTest, BulletsAreWhiteHotInsideAGlow) {
    for (const Image& bullet : {ArtFactory::PlayerBullet(24, 64), ArtFactory::EnemyBullet(32)}) {
        EXPECT_GE(HottestCore(bullet), 235);
        // A halo: a good share of the picture is neither empty nor solid.
        int halo = 0;
        for (int y = 0; y < bullet.height; ++y)
            for (int x = 0; x < bullet.width; ++x) halo += Alpha(bullet, x, y) > 8 && Alpha(bullet, x, y) < 200 ? 1 : 0;
        // The division is in whole numbers: 24 by 64 needs more than 256 halo pixels, 32 by 32
        // more than 170.
        EXPECT_GT(halo, bullet.width * bullet.height / 6);
    }
}

TEST(FirstSetArtTest, ShipSilhouettesAreSymmetric) {
    for (const Image& ship : {ArtFactory::PlayerShip(96), ArtFactory::EnemyShip(96)}) {
        long mismatch = 0;
        for (int y = 0; y < ship.height; ++y)
            for (int x = 0; x < ship.width / 2; ++x) mismatch += std::abs(Alpha(ship, x, y) - Alpha(ship, ship.width - 1 - x, y));
        // Only the left half is walked, each pixel against its mirror image: at width 96, column 0
        // meets 95 and column 47 meets 48. That makes 4608 pairs, so the summed difference must
        // stay below 4608.
        EXPECT_LT(static_cast<double>(mismatch) / (ship.width * ship.height / 2), 1.0) << "mean alpha difference";
    }
}

TEST(FirstSetArtTest, PicturesAreTheSameEveryTime) {
    for (const Picture& p : PICTURES) EXPECT_EQ(p.draw().rgba, p.draw().rgba) << p.name;
    // The background has no row in PICTURES, so it needs its own comparison.
    EXPECT_EQ(ArtFactory::BackgroundStrip(128, 256).rgba, ArtFactory::BackgroundStrip(128, 256).rgba);
}

TEST(FirstSetArtTest, TheBackgroundIsOpaqueDarkAndTilesVertically) {
    const Image bg = ArtFactory::BackgroundStrip(256, 512);
    ASSERT_EQ(bg.width, 256);
    ASSERT_EQ(bg.height, 512);
    // At threshold 255 only fully opaque pixels count. Exact equality works because a full count
    // divided by itself is exactly 1.0.
    EXPECT_EQ(Coverage(bg, 255), 1.0);
    const auto colour = AlphaWeightedColour(bg);
    EXPECT_LT(colour.r + colour.g + colour.b, 3 * 60) << "dark enough for bullets to read";

    // Scrolling puts the last row right above the first: that seam must look
    // like any other pair of neighbouring rows, and unlike distant rows.
    double neighbours = 0, worst = 0;
    for (int y = 0; y + 1 < bg.height; ++y) {
        const double d = RowDifference(bg, y, y + 1);
        neighbours += d;
        worst = std::max(worst, d);
    }
    // 512 rows make 511 neighbouring pairs; the wrap from last row to first is left out, as it is
    // what gets judged.
    neighbours /= bg.height - 1;
    const double seam = RowDifference(bg, bg.height - 1, 0);
    EXPECT_LE(seam, worst);
    // One rough pair elsewhere could raise worst and hide a visible seam, so the seam is also held
    // to three times the average.
    EXPECT_LE(seam, 3 * neighbours);
    // Guards against a flat picture, whose rows would all match and pass the seam checks without
    // proving anything.
    EXPECT_GT(RowDifference(bg, 0, bg.height / 2), seam) << "distant rows differ more than the seam";
}

TEST(FirstSetArtTest, TheContactSheetShowsTheSetOverTheBackground) {
    const Image sheet = FirstSetContactSheet(256, 256);
    const Image bg = ArtFactory::BackgroundStrip(256, 256);
    ASSERT_EQ(sheet.width, 256);
    EXPECT_EQ(Coverage(sheet, 255), 1.0);
    // Where the player's ship sits, its blue replaces the dark sky.
    const auto* ship = sheet.Pixel(64, 215);
    const auto* sky = bg.Pixel(64, 215);
    // The sums run over red, green and blue: a sky pixel of 20, 25 and 45 adds up to 90, so the
    // ship's would have to exceed 240.
    EXPECT_GT(ship[0] + ship[1] + ship[2], sky[0] + sky[1] + sky[2] + 150);
}
