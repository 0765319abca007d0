// Draw order: sorting layer rank, then order within the layer, then submission.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;

namespace {

// Feeds items into a DrawList, sorts it, and compares the result with an order written out by hand
// or worked out in a simpler way. Most items are identical rectangles, because only layer, order
// and submission matter for sorting. Other tests look at what the list stores for each item: clip
// index, vertices, text and packed colour. Sorting layers are global, so tests that add one must
// reset them.
struct Entry {
    const char* layer;
    int order;
};

struct OrderCase {
    const char* name;
    std::vector<Entry> submitted;
    std::vector<int> expectedDrawOrder;  // submission indices
};

// Submits one rectangle per entry and returns the submission numbers in the order they would be
// drawn, first meaning furthest below. Unknown layer names fall back to the default layer through
// IdOrDefault.
std::vector<int> DrawOrderOf(const std::vector<Entry>& entries) {
    DrawList list;
    for (const Entry& e : entries) {
        list.AddRect({SortingLayers::IdOrDefault(e.layer), e.order}, 0, {0, 0, 1, 1}, {0, 0, 1, 1},
                     Color::White());
    }
    list.Sort();
    std::vector<int> out;
    // Sorted holds indices into Items; the items themselves are looked up through them.
    for (std::uint32_t index : list.Sorted()) out.push_back(static_cast<int>(list.Items()[index].submission));
    return out;
}

class DrawOrderTest : public ::testing::TestWithParam<OrderCase> {
protected:
    // Runs after each case, so a layer table changed by one cannot affect the next.
    void TearDown() override { SortingLayers::ResetToDefaults(); }
};

TEST_P(DrawOrderTest, SortsByLayerThenOrderThenSubmission) {
    EXPECT_EQ(DrawOrderOf(GetParam().submitted), GetParam().expectedDrawOrder);
}

// The expected lists are submission indices. In MixedAll the Default item 4 comes first despite
// its order of 9, then bullets 1 and 3 in submission order, then Player 2 with order 0, then
// Players 0 and 5. In OneItemDiffersInOneByteOnly, 256 and 0 share the same lowest byte, so the
// sort must also look at the next byte to put item 2 last.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOrderTest,
    ::testing::Values(
        OrderCase{"LayerBeatsOrder", {{"Player", 0}, {"Default", 100}, {"bullet", -5}}, {1, 2, 0}},
        OrderCase{"OrderWithinLayer", {{"bullet", 3}, {"bullet", -1}, {"bullet", 2}}, {1, 2, 0}},
        OrderCase{"EqualKeysKeepSubmission", {{"Default", 0}, {"Default", 0}, {"Default", 0}}, {0, 1, 2}},
        OrderCase{
            "NegativeOrdersFirst", {{"Default", 0}, {"Default", -32768}, {"Default", 32767}}, {1, 0, 2}},
        OrderCase{"BackgroundBelowDefault", {{"Default", 0}, {"Background", 50}}, {1, 0}},
        OrderCase{"UnknownLayerIsDefault", {{"Player", 0}, {"NoSuchLayer", 0}, {"Default", 0}}, {1, 2, 0}},
        OrderCase{"LowerCaseNameFindsLayer", {{"player", 0}, {"bullet", 0}}, {1, 0}},
        OrderCase{"AlreadyInDrawOrder", {{"Background", 9}, {"Default", -3}, {"Default", 7}, {"Player", 0}}, {0, 1, 2, 3}},
        OrderCase{"OneItemDiffersInOneByteOnly", {{"Default", 0}, {"Default", 0}, {"Default", 256}, {"Default", 0}}, {0, 1, 3, 2}},
        OrderCase{"MixedAll",
                  {{"Player", 1}, {"bullet", 1}, {"Player", 0}, {"bullet", 1}, {"Default", 9}, {"Player", 1}},
                  {4, 1, 3, 2, 0, 5}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(DrawListTest, LargeListMatchesAStableSortByLayerRankThenOrder) {
    DrawList list;
    std::vector<std::pair<int, int>> keys;  // (rank, order) by submission
    // A fixed seed makes each run use the same list, so a failure can be repeated.
    std::uint32_t seed = 99;
    for (int i = 0; i < 3000; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The draws below
        // take higher bits because the low bits of such a generator repeat quickly.
        seed = seed * 1664525u + 1013904223u;
        // The top three bits give 0 to 7, and the remainder brings that into the range of existing
        // layers.
        const int layer = static_cast<int>(seed >> 29) % SortingLayers::Count();
        const int order = static_cast<int>((seed >> 8) % 2001) - 1000;  // crosses byte boundaries and zero
        list.AddRect({layer, order}, 0, {0, 0, 1, 1}, {0, 0, 1, 1}, Color::White());
        // Stores the rank, not the layer id, because the rank decides what draws first and the two
        // need not be equal.
        keys.emplace_back(SortingLayers::Rank(layer), order);
    }
    std::vector<int> expected(keys.size());
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
    // Pairs compare by rank and then by order. Equal pairs keep their submission order because the
    // sort is stable, and the list must give the same result.
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    list.Sort();
    std::vector<int> actual(list.Sorted().begin(), list.Sorted().end());
    EXPECT_EQ(actual, expected);
}

TEST(SortingLayersTest, LayerAddedBelowAnotherDrawsUnderItWithoutRenumbering) {
    // Ids taken before the insertion must stay valid: only ranks may shift when a layer is put in
    // between.
    const int player = SortingLayers::Find("Player");
    const int fx = SortingLayers::AddBelow("Effects", "Player");
    EXPECT_EQ(SortingLayers::Find("Player"), player);
    EXPECT_EQ(SortingLayers::Rank(fx) + 1, SortingLayers::Rank(player));
    EXPECT_LT(SortingLayers::Rank(SortingLayers::Find("bullet")), SortingLayers::Rank(fx));
    EXPECT_EQ(DrawOrderOf({{"Player", 0}, {"Effects", 10}, {"bullet", 10}}), (std::vector<int>{2, 1, 0}));
    // This test has no fixture to clean up after it, so it resets the layers itself. The EXPECT
    // checks above do not stop the test, so this line is reached even when one of them fails.
    SortingLayers::ResetToDefaults();
    EXPECT_EQ(SortingLayers::Find("Effects"), -1);
}

TEST(DrawListTest, NestedClipsAreCutToTheirParentAndTagTheirItems) {
    DrawList list;
    list.AddRect({}, 0, {0, 0, 1, 1}, {0, 0, 1, 1}, Color::White());
    list.PushClip({0, 0, 100, 100});
    list.AddRect({}, 0, {0, 0, 1, 1}, {0, 0, 1, 1}, Color::White());
    // Reaches from 50 to 150, but the parent ends at 100, so the stored clip is cut to 50 by 50.
    list.PushClip({50, 50, 100, 100});
    list.AddText({}, "hi", {60, 60}, TextStyle{});
    list.PopClip();
    list.AddRect({}, 0, {0, 0, 1, 1}, {0, 0, 1, 1}, Color::White());
    list.PopClip();
    list.AddRect({}, 0, {0, 0, 1, 1}, {0, 0, 1, 1}, Color::White());

    ASSERT_EQ(list.Clips().size(), 2u);
    EXPECT_EQ(list.Clips()[1], (Rect{50, 50, 50, 50}));
    std::vector<int> clipOfItem;
    for (const DrawItem& item : list.Items()) clipOfItem.push_back(item.clip);
    // -1 means no clip. The fourth item gets 0 again: popping returns to the parent's index and
    // adds no new clip, which is why the list holds just two.
    EXPECT_EQ(clipOfItem, (std::vector<int>{-1, 0, 1, 0, -1}));
    EXPECT_EQ(list.StringOf(list.TextOf(list.Items()[2])), "hi");
}

TEST(DrawListTest, FlippedSpriteMirrorsItsTextureCoordinates) {
    Sprite sprite;
    sprite.rect = {0, 0, 100, 50};  // no texture: uv covers 0..1
    DrawList list;
    list.AddSprite({}, sprite, {0, 0}, {1, 0.5f}, 0, Color::White(), false, false);
    list.AddSprite({}, sprite, {0, 0}, {1, 0.5f}, 0, Color::White(), true, true);
    // Vertex 0 is the bottom-left corner and vertex 2 the opposite one. The sprite is 1 by 0.5
    // around the origin, so vertex 2 lies at (0.5, 0.25).
    const auto plain = list.VerticesOf(list.Items()[0]);
    const auto flipped = list.VerticesOf(list.Items()[1]);
    // Bottom-left corner: plain shows the texture's bottom-left, flipped its top-right.
    EXPECT_EQ(plain[0].uv, (Vector2{0, 1}));
    EXPECT_EQ(flipped[0].uv, (Vector2{1, 0}));
    // Flipping swaps only the texture coordinates; the corners stay where they were.
    EXPECT_EQ(plain[0].position, flipped[0].position);
    EXPECT_EQ(plain[2].position, (Vector2{0.5f, 0.25f}));
}

TEST(DrawListTest, PackedColoursRoundAsFloatColoursDidOnTheirWayToTheBackend) {
    // The backend took float colours as lround(clamp01(v) * 255): the packed
    // channel must agree everywhere, halves and their neighbours included.
    auto expected = [](float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); };
    std::vector<float> values = {0, 1, -0.0f, -1, 2, 0.5f, std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::min()};
    for (int k = 0; k <= 255; ++k) {
        // The second value is the point where rounding switches from k to k + 1, the likeliest
        // place for two methods to disagree.
        for (float at : {static_cast<float>(k) / 255.0f, (static_cast<float>(k) + 0.5f) / 255.0f}) {
            float down = at, up = at;
            // Steps through the eight nearest floats on either side, each step starting from the
            // last.
            for (int step = 0; step < 8; ++step) {
                values.push_back(down = std::nextafter(down, -1.0f));
                values.push_back(up = std::nextafter(up, 2.0f));
            }
            values.push_back(at);
        }
    }
    std::uint32_t seed = 7;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Shifting leaves 24 bits, which a float holds exactly. The result runs from -0.1 to just
        // under 1.1, so both ends of the clamp are exercised.
        values.push_back(static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * 1.2f - 0.1f);
    }
    for (float v : values) {
        ASSERT_EQ(PackedColor::Channel(v), expected(v)) << v;
        // The four-at-once packing, each channel in every place.
        const PackedColor all = Color{v, 0.5f, 1 - v, v * 0.5f};
        ASSERT_EQ(all.r, expected(v)) << v;
        ASSERT_EQ(all.g, expected(0.5f)) << v;
        ASSERT_EQ(all.b, expected(1 - v)) << v;
        ASSERT_EQ(all.a, expected(v * 0.5f)) << v;
    }
    // NaN is checked apart from the list, with its expected 0 written out instead of taken from
    // the lambda.
    const PackedColor nan = Color{std::numeric_limits<float>::quiet_NaN(), 1, 0, 1};
    EXPECT_EQ(nan, (PackedColor{0, 255, 0, 255}));
    EXPECT_EQ(PackedColor::Channel(std::numeric_limits<float>::quiet_NaN()), 0);
    const PackedColor packed = Color{0.25f, 0.5f, 1, 0};
    // 0.25 * 255 = 63.75 rounds to 64, and 127.5 rounds up to 128. Unpacking therefore gives 128 /
    // 255, slightly more than the original 0.5.
    EXPECT_EQ(packed, (PackedColor{64, 128, 255, 0}));
    EXPECT_EQ(packed.ToColor().g, 128.0f / 255.0f);
}

TEST(DrawListTest, SortingAFrameALittleAboveTheLastPeakAllocatesNothing) {
    DrawList list;
    auto frame = [&](int items) {
        list.Clear();
        for (int i = 0; i < items; ++i) list.AddRect({0, i % 7}, 0, {0, 0, 1, 1}, {0, 0, 1, 1}, Color::White());
        // Starts after the items are added, so only what Sort itself allocates is counted.
        test::AllocationCounter counter;
        list.Sort();
        return counter.Count();
    };
    // The first frame may allocate, so its count is ignored.
    frame(1000);
    // Each a new peak, as a battle growing busier makes them.
    for (int items : {1001, 1017, 1100, 1300}) EXPECT_EQ(frame(items), 0u) << items << " items";
    EXPECT_EQ(list.Sorted().size(), 1300u);
}

}  // namespace
