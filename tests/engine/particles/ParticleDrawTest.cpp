// Drawing: live particles reach the frame's draw list as one sprite quad each,
// where the particles are, on their system's layer and blend, a system's
// quads in one run (one item), and a steady stream of them costs no allocation.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/engine/particles/ParticleTestKit.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;
using qv::test::MakeStream;
using qv::test::RunFor;

namespace {

class ParticleDraw : public ::testing::Test {
protected:
    void SetUp() override {
        SortingLayers::ResetToDefaults();
        Image image(16, 8);  // twice as wide as tall: quads keep that shape
        spark = Textures::Create("Spark", std::move(image));
    }
    void TearDown() override {
        Sprites::Clear();
        Textures::Clear();
    }

    // The quads of the last frame drawn with `texture`, in draw order: each
    // as an item of its own (a run of quads split into its quads).
    static std::vector<DrawItem> QuadsWith(const DrawList& list, TextureId texture) {
        std::vector<DrawItem> out;
        for (std::uint32_t i : list.Sorted()) {
            const DrawItem& item = list.Items()[i];
            if (item.texture != texture) continue;
            EXPECT_EQ(item.count % 4, 0u);
            for (std::uint32_t q = 0; q + 4 <= item.count; q += 4) {
                DrawItem quad = item;
                quad.first = item.first + q;
                quad.count = 4;
                out.push_back(quad);
            }
        }
        return out;
    }
    static std::size_t ItemCountWith(const DrawList& list, TextureId texture) {
        return static_cast<std::size_t>(std::count_if(list.Items().begin(), list.Items().end(),
                                                      [&](const DrawItem& item) { return item.texture == texture; }));
    }
    static Vector2 Centre(const DrawList& list, const DrawItem& item) {
        Vector2 sum;
        for (const DrawVertex& v : list.VerticesOf(item)) sum = sum + v.position;
        return sum * 0.25f;
    }

    // A still system: particles stay where they are emitted, for a long time.
    static ParticleSystem* MakeStill(World& world, Vector2 at, const char* sprite) {
        ParticleSystem* ps = MakeStream(world, at, 0, 0, 100);
        ps->emission.enabled = false;
        ps->spriteName = sprite;
        return ps;
    }

    TextureId spark = 0;
};

TEST_F(ParticleDraw, EachLiveParticleIsOneQuadWhereItIsOnItsLayer) {
    World world;
    ParticleSystem* ps = MakeStill(world, {0, 0}, "Spark");
    ps->sortingLayerName = "bullet";
    ps->sortingOrder = 3;
    ps->startSize = 0.5f;
    ps->startColor = {1, 0.5f, 0.25f, 1};
    const Vector2 points[] = {{-2, 1}, {0.5f, -3}, {4, 4}};
    for (const Vector2& p : points) ps->EmitAt(p, 1);
    world.Step(1.0f / 60.0f);

    const DrawList& list = world.System<RenderSystem>().LastList();
    const std::vector<DrawItem> quads = QuadsWith(list, spark);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(ItemCountWith(list, spark), 1u) << "one system: one run of quads for the sort";
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const DrawItem& q = quads[i];
        EXPECT_EQ(q.kind, DrawKind::Quad);
        EXPECT_EQ(q.space, DrawSpace::World);
        EXPECT_EQ(q.sortingLayer, SortingLayers::Find("bullet"));
        EXPECT_EQ(q.order, 3);
        EXPECT_EQ(q.blend, BlendMode::Alpha);
        // Oldest first, centred on the particle, as wide as its size, half as tall.
        const Vector2 c = Centre(list, q);
        EXPECT_NEAR(c.x, points[i].x, 1e-4f);
        EXPECT_NEAR(c.y, points[i].y, 1e-4f);
        const auto v = list.VerticesOf(q);
        EXPECT_NEAR(v[1].position.x - v[0].position.x, 0.5f, 1e-4f);
        EXPECT_NEAR(v[3].position.y - v[0].position.y, 0.25f, 1e-4f);
        EXPECT_EQ(v[0].color, ps->startColor);
    }
}

TEST_F(ParticleDraw, CountFollowsTheLiveParticlesFrameByFrame) {
    World world;
    ParticleSystem* ps = MakeStream(world, {0, 0}, 60, 1, 0.5f);
    ps->spriteName = "Spark";
    const ParticleRenderSource& drawing = world.System<ParticleWorld>().Drawing();
    std::size_t drawnTotal = 0;
    for (int frame = 0; frame < 90; ++frame) {
        world.Step(1.0f / 60.0f);
        const std::size_t drawn = QuadsWith(world.System<RenderSystem>().LastList(), spark).size();
        ASSERT_EQ(drawn, static_cast<std::size_t>(ps->ParticleCount())) << "frame " << frame;
        EXPECT_EQ(drawing.LastParticleCount(), ps->ParticleCount());
        drawnTotal += drawn;
    }
    EXPECT_GT(drawnTotal, 90u * 20u);  // about 30 live once the stream is full

    // An inactive system leaves the frame; its particles come back with it (replayed from the start).
    ps->gameObject().SetActive(false);
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(QuadsWith(world.System<RenderSystem>().LastList(), spark).empty());
}

TEST_F(ParticleDraw, BlendComesFromTheSystemsObjectAndLayersSortTheirQuads) {
    World world;
    ParticleSystem* glow = MakeStill(world, {1, 1}, "Spark");
    glow->gameObject().AddComponent<ParticleBlend>();
    glow->sortingLayerName = "player";  // older content spells the layer in lower case
    glow->Emit(2);
    const TextureId ember = Textures::Create("Ember", Image(8, 8));
    ParticleSystem* smoke = MakeStill(world, {-1, -1}, "Ember");
    smoke->sortingLayerName = "Background";
    smoke->Emit(4);
    world.Step(1.0f / 60.0f);

    const DrawList& list = world.System<RenderSystem>().LastList();
    const std::vector<DrawItem> glows = QuadsWith(list, spark), puffs = QuadsWith(list, ember);
    ASSERT_EQ(glows.size(), 2u);
    ASSERT_EQ(puffs.size(), 4u);
    for (const DrawItem& q : glows) {
        EXPECT_EQ(q.blend, BlendMode::Additive);
        EXPECT_EQ(q.sortingLayer, SortingLayers::Find("Player"));
    }
    for (const DrawItem& q : puffs) EXPECT_EQ(q.blend, BlendMode::Alpha);
    // The Background layer draws first although its system was made later.
    int lastPuff = -1, firstGlow = -1, at = 0;
    for (std::uint32_t i : list.Sorted()) {
        const TextureId t = list.Items()[i].texture;
        if (t == ember) lastPuff = at;
        if (t == spark && firstGlow < 0) firstGlow = at;
        ++at;
    }
    EXPECT_LT(lastPuff, firstGlow);
}

TEST_F(ParticleDraw, ABlendAddedOrDestroyedBetweenFramesBlendsTheNextFrame) {
    World world;
    ParticleSystem* ps = MakeStill(world, {0, 0}, "Spark");
    ps->Emit(3);
    auto blendOfFrame = [&] {
        world.Step(1.0f / 60.0f);
        const std::vector<DrawItem> quads = QuadsWith(world.System<RenderSystem>().LastList(), spark);
        EXPECT_EQ(quads.size(), 3u);
        return quads.empty() ? BlendMode::Alpha : quads[0].blend;
    };
    EXPECT_EQ(blendOfFrame(), BlendMode::Alpha);
    auto* blend = ps->gameObject().AddComponent<ParticleBlend>();
    EXPECT_EQ(blendOfFrame(), BlendMode::Additive);
    blend->mode = BlendMode::Alpha;  // read every frame, not kept
    EXPECT_EQ(blendOfFrame(), BlendMode::Alpha);
    blend->mode = BlendMode::Additive;
    world.Destroy(blend);
    EXPECT_EQ(blendOfFrame(), BlendMode::Alpha);
    // A blend on an object whose system sleeps is found when the system wakes.
    ps->gameObject().SetActive(false);
    world.Step(1.0f / 60.0f);
    ps->gameObject().AddComponent<ParticleBlend>();
    ps->gameObject().SetActive(true);
    ps->Emit(3);
    EXPECT_EQ(blendOfFrame(), BlendMode::Additive);
}

// Each case emits particles one by one, some of them with no size or no
// alpha (at birth or, over their life, at the moment drawn): exactly the
// others are drawn, in their order, each where it is.
TEST_F(ParticleDraw, ParticlesWithNoSizeOrNoAlphaAreLeftOutAndTheRestKeepTheirOrder) {
    struct Case {
        const char* name;
        bool overLife;   // size and colour over life: values worked out per frame
        int hiddenEvery; // every n-th particle is born hidden
        bool bySize;     // hidden by a size of 0 (else by an alpha of 0)
        int count = 40;  // particles emitted; a small system ends past the last block of four
    };
    const Case cases[] = {
        {"born as is, by alpha", false, 3, false},
        {"born as is, by size", false, 2, true},
        {"over life, by alpha", true, 3, false},
        {"over life, by size", true, 4, true},
        {"none hidden", true, 1000, true},
        {"over life, 7, hidden in the last block and past it", true, 3, false, 7},
        {"over life, 6, by size", true, 2, true, 6},
        {"over life, 5, the last hidden", true, 4, false, 5},
        {"over life, 3", true, 2, false, 3},
        {"over life, 4, all hidden", true, 1, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        ParticleSystem* ps = MakeStill(world, {0, 0}, "Spark");
        if (c.overLife) {
            ps->colorOverLifetime = {true, Color::White(), {1, 1, 1, 0.5f}};
            ps->sizeOverLifetime = {true, 1, 0.5f};
        }
        std::vector<Vector2> visible;
        for (int i = 0; i < c.count; ++i) {
            const bool hidden = i % c.hiddenEvery == 0;
            ps->startSize = hidden && c.bySize ? 0.0f : 0.25f;
            ps->startColor = {1, 1, 1, hidden && !c.bySize ? 0.0f : 1.0f};
            const Vector2 at{static_cast<float>(i % 8), static_cast<float>(i / 8)};
            ps->EmitAt(at, 1);
            if (!hidden) visible.push_back(at);
        }
        world.Step(1.0f / 60.0f);
        const DrawList& list = world.System<RenderSystem>().LastList();
        const std::vector<DrawItem> quads = QuadsWith(list, spark);
        ASSERT_EQ(quads.size(), visible.size());
        EXPECT_EQ(world.System<ParticleWorld>().Drawing().LastParticleCount(), static_cast<int>(visible.size()));
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const Vector2 centre = Centre(list, quads[i]);
            EXPECT_NEAR(centre.x, visible[i].x, 1e-4f) << i;
            EXPECT_NEAR(centre.y, visible[i].y, 1e-4f) << i;
        }
        EXPECT_EQ(ps->Particles().size(), static_cast<std::size_t>(c.count)) << "the hidden still live";
    }
}

// What the drawing skips is known from the births since the system was last
// empty: a hidden or turned particle among others that come and go keeps
// being hidden or turned, and once all are gone the newcomers are drawn as
// they are.
TEST_F(ParticleDraw, HiddenAndTurnedParticlesStaySoWhileOthersComeAndGo) {
    World world;
    ParticleSystem* ps = MakeStill(world, {0, 0}, "Spark");
    ps->startLifetime = 0.1f;
    ps->EmitAt({-1, 0}, 3);  // short-lived, shown, upright
    ps->startLifetime = 1;
    ps->startColor = Color::Clear();
    ps->EmitAt({0, 0}, 1);  // hidden by its alpha
    ps->startColor = Color::White();
    ps->startRotation = 90;
    ps->EmitAt({2, 0}, 1);  // turned
    ps->startRotation = 0;
    auto drawnNow = [&] {
        world.Step(1.0f / 60.0f);
        const DrawList& list = world.System<RenderSystem>().LastList();
        std::vector<std::pair<Vector2, bool>> out;  // centre, turned
        for (const DrawItem& q : QuadsWith(list, spark)) {
            const auto v = list.VerticesOf(q);
            out.push_back({Centre(list, q), v[0].position.y != v[1].position.y});
        }
        return out;
    };
    EXPECT_EQ(drawnNow().size(), 4u);
    RunFor(world, 0.2f);  // the short-lived are gone, the others live on
    ps->EmitAt({3, 0}, 2);
    std::vector<std::pair<Vector2, bool>> drawn = drawnNow();
    ASSERT_EQ(drawn.size(), 3u) << "the hidden one stays out";
    EXPECT_NEAR(drawn[0].first.x, 2, 1e-4f);
    EXPECT_TRUE(drawn[0].second) << "the turned one stays turned";
    EXPECT_FALSE(drawn[1].second);
    RunFor(world, 1.0f);  // all gone
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->EmitAt({1, 1}, 2);
    drawn = drawnNow();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FALSE(drawn[0].second);
    // A system whose object turns turns every quad, though none was born turned.
    ps->simulationSpace = ParticleSpace::Local;
    ps->transform().SetRotationZ(30);
    drawn = drawnNow();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(drawn[0].second);
    EXPECT_TRUE(drawn[1].second);
}

TEST_F(ParticleDraw, AnUnknownSpriteDrawsNothingAndIsReportedOnce) {
    World world;
    ParticleSystem* ps = MakeStill(world, {0, 0}, "NoSuchSprite");
    ps->Emit(5);
    LogCapture log;
    for (int frame = 0; frame < 10; ++frame) world.Step(1.0f / 60.0f);
    EXPECT_EQ(world.System<RenderSystem>().LastList().Size(), 0u);
    EXPECT_EQ(log.Count("NoSuchSprite"), 1);
    // Once the sprite exists, the same system is drawn.
    const TextureId found = Textures::Create("NoSuchSprite", Image(4, 4));
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(QuadsWith(world.System<RenderSystem>().LastList(), found).size(), 5u);
}

TEST_F(ParticleDraw, ARenamedSpriteOrLayerIsDrawnFromTheNextFrame) {
    World world;
    ParticleSystem* ps = MakeStill(world, {0, 0}, "Spark");
    ps->sortingLayerName = "Sparks";  // not a layer yet: drawn on Default
    ps->Emit(2);
    world.Step(1.0f / 60.0f);
    std::vector<DrawItem> quads = QuadsWith(world.System<RenderSystem>().LastList(), spark);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].sortingLayer, SortingLayers::DEFAULT_ID);

    const int sparks = SortingLayers::Add("Sparks");
    const TextureId ember = Textures::Create("Ember", Image(8, 8));
    world.Step(1.0f / 60.0f);
    quads = QuadsWith(world.System<RenderSystem>().LastList(), spark);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].sortingLayer, sparks) << "the layer added since";

    ps->spriteName = "Ember";
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(QuadsWith(world.System<RenderSystem>().LastList(), spark).empty());
    EXPECT_EQ(QuadsWith(world.System<RenderSystem>().LastList(), ember).size(), 2u);
    ps->spriteName = "Spark";
    ps->sortingLayerName = "bullet";
    world.Step(1.0f / 60.0f);
    quads = QuadsWith(world.System<RenderSystem>().LastList(), spark);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].sortingLayer, SortingLayers::Find("bullet"));
    SortingLayers::ResetToDefaults();
}

// Names are compared a word at a time: a name changed in place in any one
// letter, whatever its length, is drawn with the sprite it now names.
TEST_F(ParticleDraw, ANameChangedInOneLetterAnywhereDrawsTheSpriteItNowNames) {
    for (const std::size_t length : {1u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 31u}) {
        SCOPED_TRACE(length);
        World world;
        const std::string base(length, 'a');
        const TextureId baseTexture = Textures::Create(base, Image(4, 4));
        ParticleSystem* ps = MakeStill(world, {0, 0}, base.c_str());
        ps->Emit(3);
        for (std::size_t k = 0; k < length; ++k) {
            std::string other = base;
            other[k] = 'b';
            const TextureId otherTexture = Textures::Create(other, Image(4, 4));
            ps->spriteName[k] = 'b';
            world.Step(1.0f / 60.0f);
            EXPECT_EQ(QuadsWith(world.System<RenderSystem>().LastList(), otherTexture).size(), 3u) << k;
            EXPECT_TRUE(QuadsWith(world.System<RenderSystem>().LastList(), baseTexture).empty()) << k;
            ps->spriteName[k] = 'a';
            world.Step(1.0f / 60.0f);
            EXPECT_EQ(QuadsWith(world.System<RenderSystem>().LastList(), baseTexture).size(), 3u) << k;
        }
        Sprites::Clear();
        Textures::Clear();
    }
}

TEST_F(ParticleDraw, TurnedAndTintedQuadsHaveTheCornersOfASpriteDrawnAtEachParticle) {
    World world;
    ParticleSystem* ps = MakeStream(world, {0.5f, -1}, 120, 2, 0.8f);
    ps->spriteName = "Spark";
    ps->startRotation = FloatRange(0, 360);
    ps->colorOverLifetime = {true, Color::White(), {0.2f, 0.6f, 1, 0.1f}};
    ps->sizeOverLifetime = {true, 1, 0.3f};
    RunFor(world, 0.5f);
    world.Step(1.0f / 60.0f);
    const DrawList& list = world.System<RenderSystem>().LastList();
    const std::vector<DrawItem> quads = QuadsWith(list, spark);
    const std::span<const Particle> particles = ps->Particles();
    ASSERT_GT(particles.size(), 20u);
    ASSERT_EQ(quads.size(), particles.size());
    const Sprite& sprite = *Sprites::Find("Spark");
    int turned = 0;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const Particle& p = particles[i];
        DrawList one;
        one.AddSprite({}, sprite, p.position, {p.size, p.size * 0.5f}, p.rotation, p.color);
        const auto expected = one.VerticesOf(one.Items()[0]);
        const auto actual = list.VerticesOf(quads[i]);
        for (int k = 0; k < 4; ++k) {
            // The same arithmetic: equal to the bit, not just near.
            EXPECT_EQ(actual[k].position, expected[k].position) << i << " corner " << k;
            EXPECT_EQ(actual[k].uv, expected[k].uv) << i << " corner " << k;
            EXPECT_EQ(actual[k].color, expected[k].color) << i << " corner " << k;
        }
        turned += p.rotation != 0 ? 1 : 0;
    }
    EXPECT_GT(turned, 10);
}

TEST_F(ParticleDraw, SteadyStreamsAreDrawnWithoutAllocating) {
    World world;
    std::vector<ParticleSystem*> streams;
    for (int i = 0; i < 4; ++i) {
        ParticleSystem* ps = MakeStream(world, {-3.0f + 2 * i, 0}, 200, 3, 0.6f);
        ps->spriteName = "Spark";
        ps->shape = {ParticleShapeType::Cone, 30, 0.2f};
        ps->colorOverLifetime = {true, Color::White(), Color::Clear()};
        ps->sizeOverLifetime = {true, 1, 0.2f};
        ps->startRotation = FloatRange(0, 360);
        ps->maxParticles = 150;
        streams.push_back(ps);
    }
    streams[1]->gameObject().AddComponent<ParticleBlend>();
    streams[2]->simulationSpace = ParticleSpace::Local;  // placed afresh every frame
    // Every capacity reaches its frame's size first: the lists, the particle
    // views, the draw list at the streams' fullest.
    RunFor(world, 2.0f);
    std::size_t allocations = 0, drawn = 0;
    for (int frame = 0; frame < 120; ++frame) {
        streams[2]->transform().SetPosition({1, 0.01f * frame});
        test::AllocationCounter counter;
        world.Step(1.0f / 60.0f);
        allocations += counter.Count();
        drawn += QuadsWith(world.System<RenderSystem>().LastList(), spark).size();
    }
    EXPECT_GT(drawn, 120u * 4u * 60u);
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
