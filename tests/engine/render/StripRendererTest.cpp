// Lines and trails: widths, colours, tiled and scrolled textures, fading.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StripMesh.h"
#include "engine/render/TrailRenderer.h"

using namespace qv;

namespace {

class StripRendererTest : public ::testing::Test {
protected:
    void TearDown() override { Textures::Clear(); }
    const DrawList& Frame(float dt = 0.1f) {
        world.Step(dt);
        return world.System<RenderSystem>().LastList();
    }
    LineRenderer* VerticalBeam(float length, float width) {
        auto* line = world.CreateObject("Beam")->AddComponent<LineRenderer>();
        line->SetPosition(0, {0, 0, 0});
        line->SetPosition(1, {0, length, 0});
        line->SetStartWidth(width);
        line->SetEndWidth(width);
        return line;
    }
    World world;
};

struct TilingCase {
    float scaleX, offsetX;
    int piecesAlong;
    float firstU;  // u at the start of the beam
};

class LineTilingTest : public StripRendererTest, public ::testing::WithParamInterface<TilingCase> {};

TEST_P(LineTilingTest, TiledTextureIsCutAtEveryRepeatSoUvStaysInRange) {
    const TilingCase& c = GetParam();
    LineRenderer* line = VerticalBeam(6, 0.5f);
    line->GetMaterial().texture = Textures::Create("beam", Image(4, 4));
    line->GetMaterial().textureScale = {c.scaleX, 1};
    line->GetMaterial().textureOffset = {c.offsetX, 0};
    const DrawList& list = Frame();
    ASSERT_EQ(list.Size(), 1u);
    const auto v = list.VerticesOf(list.Items()[0]);
    EXPECT_EQ(static_cast<int>(v.size()), c.piecesAlong * 6);
    for (const DrawVertex& vertex : v) {
        EXPECT_GE(vertex.uv.x, -1e-5f);
        EXPECT_LE(vertex.uv.x, 1 + 1e-5f);
        EXPECT_GE(vertex.uv.y, -1e-5f);
        EXPECT_LE(vertex.uv.y, 1 + 1e-5f);
        EXPECT_NEAR(std::fabs(vertex.position.x), 0.25f, 1e-5f);  // half the width either side
    }
    EXPECT_NEAR(v[0].uv.x, c.firstU, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineTilingTest,
                         ::testing::Values(TilingCase{1, 0, 1, 0}, TilingCase{3, 0, 3, 0},
                                           TilingCase{3, 0.5f, 4, 0.5f}, TilingCase{3, -0.25f, 4, 0.75f},
                                           TilingCase{0.5f, 0.75f, 2, 0.75f}));

TEST_F(StripRendererTest, LineBlendsWidthAndColourFromStartToEnd) {
    LineRenderer* line = VerticalBeam(2, 1);
    line->SetEndWidth(0.2f);
    line->SetStartColor({1, 0, 0, 1});
    line->SetEndColor({0, 0, 1, 0});
    const DrawList& list = Frame();
    const auto v = list.VerticesOf(list.Items()[0]);
    float bottomHalf = 0, topHalf = 0;
    for (const DrawVertex& vertex : v) {
        if (vertex.position.y < 1e-5f) {
            bottomHalf = std::max(bottomHalf, std::fabs(vertex.position.x));
            EXPECT_EQ(vertex.color, (Color{1, 0, 0, 1}));
        } else {
            topHalf = std::max(topHalf, std::fabs(vertex.position.x));
            EXPECT_EQ(vertex.color, (Color{0, 0, 1, 0}));
        }
    }
    EXPECT_NEAR(bottomHalf, 0.5f, 1e-5f);
    EXPECT_NEAR(topHalf, 0.1f, 1e-5f);
}

struct JointCase {
    Vector3 before, after;  // the line runs from `before` through the origin to `after`
    float offset;           // the joint's half-width offset, in half widths
    Vector2 along;          // the direction the offset points to (unit)
};

class StripJointTest : public StripRendererTest, public ::testing::WithParamInterface<JointCase> {};

// Both edges stay half the width from the line at a bend, up to four half
// widths at the sharpest ones; a full turn back keeps the first segment's side.
TEST_P(StripJointTest, TheJointIsMitredSoBothEdgesKeepHalfTheWidthUpToTheCap) {
    const JointCase& c = GetParam();
    for (bool textured : {false, true}) {
        auto* line = world.CreateObject("Bent")->AddComponent<LineRenderer>();
        line->SetPositionCount(3);
        line->SetPosition(0, c.before);
        line->SetPosition(1, {0, 0, 0});
        line->SetPosition(2, c.after);
        line->SetStartWidth(0.5f);
        line->SetEndWidth(0.5f);
        if (textured) line->GetMaterial().texture = Textures::Create("bent", Image(4, 4));
        const DrawList& list = Frame();
        ASSERT_EQ(list.Size(), 1u);
        const auto v = list.VerticesOf(list.Items()[0]);
        ASSERT_EQ(v.size(), 12u) << "one piece a segment";
        // The first segment's second vertex is the joint's left edge.
        const Vector2 offset = v[1].position;
        EXPECT_NEAR(offset.Magnitude(), c.offset * 0.25f, 1e-4f) << (textured ? "textured" : "plain");
        EXPECT_NEAR(offset.x / offset.Magnitude(), c.along.x, 1e-4f);
        EXPECT_NEAR(offset.y / offset.Magnitude(), c.along.y, 1e-4f);
        EXPECT_NEAR(v[2].position.x, -offset.x, 1e-5f) << "the right edge mirrors the left";
        EXPECT_NEAR(v[2].position.y, -offset.y, 1e-5f);
        line->gameObject().SetActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StripJointTest,
    ::testing::Values(JointCase{{0, -2, 0}, {0, 2, 0}, 1, {-1, 0}},                // straight on
                      JointCase{{0, -2, 0}, {2, 0, 0}, std::sqrt(2.0f), {-0.70710678f, 0.70710678f}},  // a right turn
                      JointCase{{0, -2, 0}, {-2, 0, 0}, std::sqrt(2.0f), {-0.70710678f, -0.70710678f}},  // a left turn
                      JointCase{{0, -2, 0}, {0.2f, -2, 0}, 4, {-0.0498137f, 0.9987585f}},  // nearly back: capped
                      JointCase{{0, -2, 0}, {0, -2, 0}, 1, {-1, 0}}));             // a full turn back

// A trail written point by point from its kept joints must give the very
// vertices the strip works out from scratch for the same points: on a path
// that bends both ways, turns back, stops (the head on its newest point),
// stands on one spot (coincident points), wraps its ring and drops old points.
TEST_F(StripRendererTest, AnUntexturedTrailWritesTheVerticesTheStripWouldForItsPoints) {
    for (Color tint : {Color::White(), Color{0.5f, 1, 0.25f, 0.8f}}) {
        GameObject* go = world.CreateObject("Missile");
        auto* trail = go->AddComponent<TrailRenderer>();
        // Width and colour the same at every age, so the strip's points
        // follow from the recorded positions alone.
        const float width = 0.3f * 1.5f;  // start width x multiplier, as the trail works it out
        const Color colour{1, 0.5f, 0.25f, 0.75f};
        trail->SetTime(3);
        trail->SetMinVertexDistance(0);
        trail->SetStartWidth(0.3f);
        trail->SetEndWidth(0.3f);
        trail->SetWidthMultiplier(1.5f);
        trail->SetStartColor(colour);
        trail->SetEndColor(colour);
        trail->GetMaterial().color = tint;
        trail->GetMaterial().blend = BlendMode::Additive;
        std::vector<StripPoint> strip;
        int compared = 0, mostPoints = 0;
        for (int frame = 0; frame < 400; ++frame) {
            const float t = static_cast<float>(frame);
            Vector3 step{0.2f * std::cos(t * 0.13f), 0.2f * std::sin(t * 0.31f), 0};
            if (frame % 37 == 5) step = step * -1.0f;          // a turn back
            if (frame % 50 > 44) step = {};                     // standing on one spot
            if (frame % 23 == 7) step = {1e-7f, 0, 0};          // all but on one spot
            go->transform().Translate(step);
            const DrawList& list = Frame(frame < 200 ? 0.01f : 0.05f);  // later frames drop points
            mostPoints = std::max(mostPoints, trail->PositionCount());
            strip.clear();
            const Vector2 head = go->transform().Position().XY();
            strip.push_back({head, width, colour, 0});
            for (int i = trail->PositionCount() - 1; i >= 0; --i) {
                const Vector2 p = trail->GetPosition(i).XY();
                if (i == trail->PositionCount() - 1 && p == head) continue;
                strip.push_back({p, width, colour, 0});
            }
            DrawList expected;
            StripMesh::Add(expected, trail->Layer(), trail->GetMaterial(), strip);
            ASSERT_EQ(list.Size(), expected.Size()) << "frame " << frame;
            if (expected.Size() == 0) continue;
            const DrawItem& item = list.Items()[0];
            EXPECT_EQ(item.kind, expected.Items()[0].kind);
            EXPECT_EQ(item.blend, BlendMode::Additive);
            const auto got = list.VerticesOf(item), want = expected.VerticesOf(expected.Items()[0]);
            ASSERT_EQ(got.size(), want.size()) << "frame " << frame;
            for (std::size_t v = 0; v < got.size(); ++v) {
                // To the bit: the same joints, the same tint.
                ASSERT_EQ(std::bit_cast<std::uint64_t>(got[v].position), std::bit_cast<std::uint64_t>(want[v].position))
                    << "frame " << frame << " vertex " << v;
                ASSERT_EQ(got[v].color, want[v].color) << "frame " << frame << " vertex " << v;
                ASSERT_EQ(got[v].uv, want[v].uv);
            }
            ++compared;
        }
        EXPECT_EQ(mostPoints, TrailRenderer::MAX_POINTS) << "the ring went round";
        EXPECT_LT(trail->PositionCount(), 70) << "3 s of 0.05 s frames, the older points dropped";
        EXPECT_GT(compared, 350);
        go->SetActive(false);
    }
}

// The strips of every kind the renderers make, hashed vertex by vertex:
// plain and textured, tiled along and across, scrolled both ways, bent,
// turned back and with coincident points. How strips are written may change;
// what they are may not, unless on purpose (then check the pictures and pin
// the hash printed).
TEST_F(StripRendererTest, StripsKeepTheirVerticesToTheBit) {
    constexpr std::uint64_t GOLDEN = 0xEBA2B25285449F33ull;
    const std::vector<StripPoint> bent = {{{0, 0}, 0.4f, {1, 0, 0, 1}, 0},   {{1, 0.2f}, 0.3f, {0, 1, 0, 0.5f}, 0.3f},
                                          {{1.5f, 1}, 0.2f, {0, 0, 1, 1}, 0.55f}, {{1.5f, 1}, 0.2f, {1, 1, 0, 1}, 0.55f},
                                          {{0.2f, 0.9f}, 0.5f, {1, 1, 1, 0}, 0.8f}, {{1.4f, 0.8f}, 0.1f, {0.2f, 0.4f, 0.6f, 0.8f}, 1}};
    const std::vector<StripPoint> beam = {{{0.1f, -3}, 0.12f, Color::White(), 0}, {{0.1f, 6.2f}, 0.12f, Color::White(), 1}};
    struct Look {
        bool textured;
        Vector2 scale, offset;
        Color color;
    };
    const Look looks[] = {{false, {1, 1}, {0, 0}, Color::White()},
                          {false, {1, 1}, {0, 0}, {0.5f, 0.25f, 1, 0.5f}},
                          {true, {1, 1}, {0, 0}, Color::White()},
                          {true, {3.7f, 1}, {-0.35f, 0}, {1, 0.8f, 0.6f, 1}},
                          {true, {-2.2f, 1}, {0.61f, 0}, Color::White()},
                          {true, {1.3f, 2.5f}, {0.2f, 0.3f}, Color::White()}};
    const TextureId texture = Textures::Create("strip", Image(4, 4));
    std::uint64_t hash = 0xCBF29CE484222325ull;
    auto add = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * 0x100000001B3ull;
    };
    std::size_t vertices = 0;
    for (const Look& look : looks) {
        Material material;
        material.texture = look.textured ? texture : 0;
        material.textureScale = look.scale;
        material.textureOffset = look.offset;
        material.color = look.color;
        for (const std::vector<StripPoint>* points : {&bent, &beam}) {
            DrawList list;
            StripMesh::Add(list, {}, material, *points);
            ASSERT_EQ(list.Size(), 1u);
            for (const DrawVertex& v : list.VerticesOf(list.Items()[0])) {
                add(std::bit_cast<std::uint32_t>(v.position.x));
                add(std::bit_cast<std::uint32_t>(v.position.y));
                add(std::bit_cast<std::uint32_t>(v.uv.x));
                add(std::bit_cast<std::uint32_t>(v.uv.y));
                add(std::bit_cast<std::uint32_t>(v.color));
                ++vertices;
            }
        }
    }
    EXPECT_GT(vertices, 200u);
    EXPECT_EQ(hash, GOLDEN) << std::hex << "0x" << hash;
}

TEST_F(StripRendererTest, TrailRecordsMovementAndDropsPointsOlderThanItsTime) {
    GameObject* go = world.CreateObject("Missile");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->SetTime(0.35f);
    trail->SetMinVertexDistance(0.01f);
    for (int frame = 0; frame < 10; ++frame) {
        go->transform().Translate({0, 1, 0});
        Frame(0.1f);
    }
    // Points from the last 0.35 s: this frame's and the three before it.
    EXPECT_EQ(trail->PositionCount(), 4);
    EXPECT_EQ(trail->GetPosition(0), (Vector3{0, 7, 0}));
    EXPECT_EQ(trail->GetPosition(3), (Vector3{0, 10, 0}));
    const DrawList& moving = Frame(0.1f);
    ASSERT_EQ(moving.Size(), 1u);
    const auto v = moving.VerticesOf(moving.Items()[0]);
    float oldestAlpha = 1, headAlpha = 0;
    for (const DrawVertex& vertex : v) {
        if (vertex.position.y < 8.5f) oldestAlpha = std::min(oldestAlpha, vertex.color.ToColor().a);
        if (vertex.position.y > 9.99f) headAlpha = std::max(headAlpha, vertex.color.ToColor().a);
    }
    EXPECT_FLOAT_EQ(headAlpha, 1.0f);
    EXPECT_LT(oldestAlpha, 0.5f);  // faded toward the end colour's alpha 0

    for (int frame = 0; frame < 5; ++frame) Frame(0.1f);  // standing still
    EXPECT_EQ(trail->PositionCount(), 1);
    EXPECT_EQ(Frame(0.1f).Size(), 0u);
}

TEST_F(StripRendererTest, TrailStopsRecordingWhenNotEmittingAndRestartsWhenReEnabled) {
    GameObject* go = world.CreateObject("Bullet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->SetTime(10);
    for (int frame = 0; frame < 3; ++frame) {
        go->transform().Translate({1, 0, 0});
        Frame();
    }
    EXPECT_EQ(trail->PositionCount(), 3);
    trail->SetEmitting(false);
    go->transform().Translate({1, 0, 0});
    Frame();
    EXPECT_EQ(trail->PositionCount(), 3);
    go->SetActive(false);
    go->transform().SetPosition({-50, 0, 0});
    go->SetActive(true);
    trail->SetEmitting(true);
    Frame();
    EXPECT_EQ(trail->PositionCount(), 1);
    EXPECT_EQ(trail->GetPosition(0), (Vector3{-50, 0, 0}));
}

}  // namespace
