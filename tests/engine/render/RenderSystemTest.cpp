// The render system gathers active renderers and sources into the frame's
// draw list and hands it to the backend, without allocating in steady frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;

namespace {

// Moves its object in every update, as a game's own movers do.
class Drifter : public Component {
public:
    void Update() override { transform().Translate(step); }
    Vector3 step;
};

// Stands in for a particle system or the UI toolkit.
class CountingSource : public IRenderSource {
public:
    void SubmitDraws(DrawList& list) override {
        ++calls;
        list.PushClip({0, 0, 540, 960});
        list.AddRect({SortingLayers::Find("UI"), 0, DrawSpace::Screen}, 0, {10, 10, 100, 40}, {0, 0, 1, 1},
                     Color::White());
        list.AddText({SortingLayers::Find("UI"), 1, DrawSpace::Screen}, "Score 1,250", {20, 20}, TextStyle{});
        list.PopClip();
    }
    int calls = 0;
};

class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        sheet = Textures::Create("render-system-sheet", Image(64, 64));
        SpriteAtlas& atlas = Sprites::CreateAtlas("render-system-sheet", sheet);
        ship = atlas.Add("ship", {0, 0, 32, 32});
        bullet = atlas.Add("bullet", {32, 0, 8, 16});
    }
    void TearDown() override {
        Sprites::Clear();
        Textures::Clear();
    }
    SpriteRenderer* AddSprite(const char* name, const Sprite* sprite, const char* layer, int order) {
        auto* r = world.CreateObject(name)->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        return r;
    }
    const DrawList& Frame() {
        world.Step(1.0f / 60);
        return *world.System<RenderSystem>().NullBackend().LastList();
    }

    // The same renderers, each asked for its own items in `order` (a sprite
    // then works its corners out from its transform at once).
    const DrawList& OneItemEach(const DrawList& like, const std::vector<Renderer*>& order) {
        oneEach.Clear();
        oneEach.SetView(like.View());
        for (Renderer* r : order) r->SubmitDraws(oneEach);
        oneEach.Sort();
        return oneEach;
    }
    // Draws the same vertices with the same textures and keys, in the same order.
    static void ExpectSameDrawing(const DrawList& actual, const DrawList& expected) {
        struct Drawn {
            TextureId texture;
            int layer, order;
            DrawVertex vertex;
            bool operator==(const Drawn& o) const {
                return texture == o.texture && layer == o.layer && order == o.order &&
                       o.vertex.position == vertex.position && o.vertex.uv == vertex.uv &&
                       o.vertex.color == vertex.color;
            }
        };
        auto drawn = [](const DrawList& list) {
            std::vector<Drawn> out;
            for (std::uint32_t index : list.Sorted()) {
                const DrawItem& item = list.Items()[index];
                for (const DrawVertex& v : list.VerticesOf(item)) out.push_back({item.texture, item.sortingLayer, item.order, v});
            }
            return out;
        };
        const std::vector<Drawn> a = drawn(actual), e = drawn(expected);
        ASSERT_EQ(a.size(), e.size());
        const auto differ = std::mismatch(a.begin(), a.end(), e.begin());
        EXPECT_TRUE(differ.first == a.end()) << "first difference at vertex " << (differ.first - a.begin());
    }

    World world;
    TextureId sheet = 0;
    const Sprite* ship = nullptr;
    const Sprite* bullet = nullptr;
    DrawList oneEach;
};

TEST_F(RenderSystemTest, SpriteQuadFollowsTransformScaleAndRotation) {
    SpriteRenderer* r = AddSprite("Ship", ship, "Player", 3);
    r->SetColor({1, 0.5f, 0.25f, 0.5f});
    Transform& t = r->transform();
    t.SetPosition({1, 2, 0});
    t.SetLocalScale({2, 1, 1});
    t.SetRotationZ(90);
    const DrawList& list = Frame();
    ASSERT_EQ(list.Size(), 1u);
    const DrawItem& item = list.Items()[0];
    EXPECT_EQ(item.texture, sheet);
    EXPECT_EQ(item.sortingLayer, SortingLayers::Find("Player"));
    EXPECT_EQ(item.order, 3);
    const auto v = list.VerticesOf(item);
    // 0.32 x 0.32 units, doubled in x, then turned a quarter left about the centre.
    EXPECT_NEAR(v[0].position.x, 1 + 0.16f, 1e-5f);  // bottom-left corner (-0.32, -0.16) turned
    EXPECT_NEAR(v[0].position.y, 2 - 0.32f, 1e-5f);
    EXPECT_NEAR(v[2].position.x, 1 - 0.16f, 1e-5f);
    EXPECT_NEAR(v[2].position.y, 2 + 0.32f, 1e-5f);
    EXPECT_EQ(v[0].color, r->GetColor());
    EXPECT_EQ(v[3].uv, (Vector2{0, 0}));
    EXPECT_EQ(v[1].uv, (Vector2{0.5f, 0.5f}));
    const Rect bounds = r->Bounds();
    EXPECT_NEAR(bounds.width, 0.32f, 1e-5f);
    EXPECT_NEAR(bounds.height, 0.64f, 1e-5f);
}

TEST_F(RenderSystemTest, OnlyActiveEnabledRenderersDrawAndDestroyedOnesLeave) {
    SpriteRenderer* a = AddSprite("A", ship, "Default", 0);
    SpriteRenderer* b = AddSprite("B", bullet, "bullet", 0);
    SpriteRenderer* c = AddSprite("C", bullet, "bullet", 1);
    EXPECT_EQ(Frame().Size(), 3u);
    b->SetEnabled(false);
    c->gameObject().SetActive(false);
    EXPECT_EQ(Frame().Size(), 1u);
    world.Destroy(&a->gameObject());
    EXPECT_EQ(Frame().Size(), 0u);
    EXPECT_EQ(world.System<RenderSystem>().RendererCount(), 0u);
    c->gameObject().SetActive(true);
    const DrawList& list = Frame();
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.Items()[0].order, 1);
}

TEST_F(RenderSystemTest, SourcesDrawAfterRenderersUntilRemoved) {
    CountingSource source;
    RenderSystem& system = world.System<RenderSystem>();
    system.AddSource(&source);
    system.AddSource(&source);  // once only
    AddSprite("Top", ship, "Player", 100);
    const DrawList& list = Frame();
    EXPECT_EQ(source.calls, 1);
    ASSERT_EQ(list.Size(), 3u);
    // The UI layer is above "Player", so the source's items are drawn last.
    EXPECT_EQ(list.Sorted()[0], 0u);
    EXPECT_EQ(list.Items()[list.Sorted()[2]].kind, DrawKind::Text);
    system.RemoveSource(&source);
    EXPECT_EQ(Frame().Size(), 1u);
    EXPECT_EQ(source.calls, 1);
}

TEST_F(RenderSystemTest, ViewComesFromTheMainCamera) {
    GameObject* camera = world.CreateObject("Main Camera");
    camera->transform().SetPosition({0, 5, -10});
    camera->AddComponent<Camera>()->SetBackgroundColor({0.1f, 0.2f, 0.3f, 1});
    const DrawList& list = Frame();
    EXPECT_EQ(list.View().center, (Vector2{0, 5}));
    EXPECT_FLOAT_EQ(list.View().orthographicSize, 9.6f);
    EXPECT_EQ(list.Background(), (Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST_F(RenderSystemTest, SteadyFrameAllocatesNothing) {
    world.CreateObject("Main Camera")->AddComponent<Camera>();
    for (int i = 0; i < 200; ++i) {
        SpriteRenderer* r = AddSprite("Bullet", bullet, "bullet", i % 7);
        r->transform().SetPosition({i * 0.02f, i * 0.03f, 0});
    }
    auto* line = world.CreateObject("Beam")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {0, 4, 0});
    line->SetPosition(2, {1, 8, 0});
    line->GetMaterial().texture = sheet;
    line->GetMaterial().textureScale = {3, 1};
    GameObject* missile = world.CreateObject("Missile");
    auto* trail = missile->AddComponent<TrailRenderer>();
    trail->SetTime(0.2f);
    CountingSource source;
    world.System<RenderSystem>().AddSource(&source);

    for (int frame = 0; frame < 30; ++frame) {  // trail full, buffers grown
        missile->transform().Translate({0, 0.1f, 0});
        line->GetMaterial().textureOffset.x -= 0.05f;
        world.Step(1.0f / 60);
    }
    test::AllocationCounter counter;
    for (int frame = 0; frame < 30; ++frame) {
        missile->transform().Translate({0, 0.1f, 0});
        line->GetMaterial().textureOffset.x -= 0.05f;
        world.Step(1.0f / 60);
    }
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(world.System<RenderSystem>().LastList().Size(), 200u + 1 + 1 + 2);
    EXPECT_GT(trail->PositionCount(), 1);
}

}  // namespace

TEST_F(RenderSystemTest, SpritesOutsideTheCameraViewAreNotSubmitted) {
    // The default view: 9.6 units up and down, 5.4 left and right of (0, 0).
    struct Case {
        const char* where;
        Vector3 at;
        float rotation;
        bool drawn;
    };
    const Case cases[] = {
        {"in the middle", {0, 0, 0}, 0, true},
        {"half over the right edge", {5.5f, 0, 0}, 0, true},
        {"just past the right edge", {5.6f, 0, 0}, 0, false},
        {"just past the top edge", {0, 9.8f, 0}, 0, false},
        {"below the screen", {0, -12, 0}, 0, false},
        // Its corner reaches back into view only because it is turned.
        {"turned into view at a corner", {5.5f + 0.1f, 9.6f + 0.1f, 0}, 45, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        SpriteRenderer* r = AddSprite("Ship", ship, "Player", 0);  // 0.32 x 0.32 units
        r->transform().SetPosition(c.at);
        r->transform().SetRotationZ(c.rotation);
        EXPECT_EQ(Frame().Size(), c.drawn ? 1u : 0u);
        world.Destroy(&r->gameObject());
        Frame();
    }
}

TEST_F(RenderSystemTest, TextureCoordinatesFollowANewSizeOfTheTexture) {
    SpriteRenderer* r = AddSprite("Bullet", bullet, "bullet", 0);
    const auto uvOf = [this](int corner) {
        const DrawList& list = Frame();
        return list.VerticesOf(list.Items()[0])[static_cast<std::size_t>(corner)].uv;
    };
    EXPECT_EQ(uvOf(1), (Vector2{40 / 64.0f, 16 / 64.0f}));
    Textures::Update(sheet, Image(128, 32));  // a redrawn sheet at another size
    EXPECT_EQ(uvOf(1), (Vector2{40 / 128.0f, 16 / 32.0f}));
    r->SetSprite(ship);
    EXPECT_EQ(uvOf(1), (Vector2{32 / 128.0f, 32 / 32.0f}));
}

// Sprites are drawn from the render system's own copy of their data: every
// change made after they joined must reach it, and drawing order must stay
// the order they were enabled in, sprites and other renderers alike.
TEST_F(RenderSystemTest, ChangesToAnEnabledSpriteReachTheNextFrame) {
    SpriteRenderer* r = AddSprite("Ship", ship, "Default", 0);
    Frame();
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<void(const DrawList&)> check;
    };
    const Change changes[] = {
        {"colour", [&] { r->SetColor({0.25f, 0.5f, 1, 1}); },
         [&](const DrawList& l) { EXPECT_EQ(l.Vertices()[0].color, (Color{0.25f, 0.5f, 1, 1})); }},
        {"sorting layer and order",
         [&] {
             r->SetSortingLayerName("Player");
             r->SetSortingOrder(7);
         },
         [&](const DrawList& l) {
             EXPECT_EQ(l.Items()[0].sortingLayer, SortingLayers::Find("Player"));
             EXPECT_EQ(l.Items()[0].order, 7);
         }},
        {"sprite", [&] { r->SetSprite(bullet); },
         [&](const DrawList& l) { EXPECT_NEAR(l.Vertices()[1].position.x - l.Vertices()[0].position.x, 0.08f, 1e-5f); }},
        {"size", [&] { r->SetSize({2, 1}); },
         [&](const DrawList& l) { EXPECT_NEAR(l.Vertices()[1].position.x - l.Vertices()[0].position.x, 2, 1e-5f); }},
        {"flip", [&] { r->SetFlipX(true); },
         [&](const DrawList& l) { EXPECT_GT(l.Vertices()[0].uv.x, l.Vertices()[1].uv.x); }},
        {"size reset", [&] { r->ResetSize(); },
         [&](const DrawList& l) { EXPECT_NEAR(l.Vertices()[1].position.x - l.Vertices()[0].position.x, 0.08f, 1e-5f); }},
        {"transparent", [&] { r->SetColor({1, 1, 1, 0}); },
         [&](const DrawList& l) { EXPECT_EQ(l.Size(), 0u); }},
    };
    for (const Change& c : changes) {
        c.apply();
        const DrawList& list = Frame();
        SCOPED_TRACE(c.what);
        if (c.what != std::string("transparent")) {
            ASSERT_EQ(list.Size(), 1u);
        }
        c.check(list);
    }
}

// Consecutive sprites with one key and texture go into the list as one run
// of quads; what is drawn, and in which order, must be what one item per
// sprite gave: runs cut by another texture, key, renderer or the run's
// limit, sprites hidden or off screen in the middle of a run, flips, tints,
// turns and parents included, while sprites come and go.
TEST_F(RenderSystemTest, SpriteRunsDrawWhatOneItemPerSpriteWould) {
    world.CreateObject("Main Camera")->AddComponent<Camera>();
    const TextureId otherTexture = Textures::Create("render-system-other", Image(4, 4));
    const Sprite* other = Sprites::OfTexture(otherTexture);
    GameObject* parent = world.CreateObject("Turret");
    parent->transform().SetPosition({1, 1, 0});
    parent->transform().SetRotationZ(30);
    std::vector<Renderer*> enabledOrder;
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 700; ++i) {
        const Sprite* sprite = i % 97 == 5 ? other : (i % 50 == 7 ? ship : bullet);
        SpriteRenderer* r = AddSprite("Bullet", sprite, "bullet", i % 120 == 60 ? 1 : 0);
        Transform& t = r->transform();
        if (i % 61 == 3) t.SetParent(&parent->transform(), false);
        t.SetPosition({static_cast<float>(i % 40) * 0.25f - 5, static_cast<float>(i / 40) - 9, 0});
        if (i % 33 == 2) t.SetPosition({20, 0, 0});  // off screen
        if (i % 29 == 4) t.SetRotationZ(static_cast<float>(i));
        if (i % 31 == 6) t.SetLocalScale({2, 0.5f, 1});
        if (i % 23 == 1) r->SetColor({1, 1, 1, 0});  // hidden
        if (i % 19 == 8) r->SetColor({0.5f, 0.25f, 1, 0.75f});
        if (i % 17 == 9) r->SetFlipX(true);
        if (i % 13 == 10) r->SetFlipY(true);
        if (i % 11 == 0) r->SetSize({0.3f, 0.1f});
        enabledOrder.push_back(r);
        sprites.push_back(r);
        if (i == 350) {
            auto* line = world.CreateObject("Beam")->AddComponent<LineRenderer>();
            const Vector3 points[] = {{0, 0, 0}, {1, 2, 0}};
            line->SetPositions(points);
            line->SetSortingLayerName("bullet");
            enabledOrder.push_back(line);
        }
    }
    for (int frame = 0; frame < 4; ++frame) {
        // Some go away and come back (last in enable order), some move.
        for (int k = frame * 7; k < frame * 7 + 5; ++k) {
            SpriteRenderer* r = sprites[static_cast<std::size_t>(k * 37 % 700)];
            r->SetEnabled(false);
            r->SetEnabled(true);
            std::erase(enabledOrder, r);
            enabledOrder.push_back(r);
        }
        for (std::size_t k = static_cast<std::size_t>(frame); k < sprites.size(); k += 5) sprites[k]->transform().Translate({0, 0.1f, 0});
        const DrawList& list = Frame();
        SCOPED_TRACE(frame);
        const DrawList& oneEach = OneItemEach(list, enabledOrder);
        EXPECT_LT(list.Size(), oneEach.Size() / 4) << "runs, not one item per sprite";
        ASSERT_GT(oneEach.Vertices().size(), 600u * 4);
        ExpectSameDrawing(list, oneEach);
    }
}

// Corners are kept for sprites that stand still and worked out again for
// those that moved: every way a sprite's quad can change must show in the
// next frame, while its neighbours keep theirs.
TEST_F(RenderSystemTest, KeptCornersFollowEveryWayASpriteCanMove) {
    world.CreateObject("Main Camera")->AddComponent<Camera>();
    SpriteAtlas& atlas = *Sprites::FindAtlas("render-system-sheet");
    const Sprite* gem = atlas.Add("gem", {0, 32, 16, 16});
    GameObject* grandParent = world.CreateObject("Carrier");
    GameObject* parent = world.CreateObject("Turret", &grandParent->transform());
    std::vector<Renderer*> order;
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 12; ++i) {
        SpriteRenderer* r = AddSprite("Part", i == 5 ? gem : bullet, "Player", 0);
        if (i == 3 || i == 4) r->transform().SetParent(&parent->transform(), false);
        r->transform().SetLocalPosition({static_cast<float>(i) * 0.5f - 3, 1, 0});
        sprites.push_back(r);
        order.push_back(r);
    }
    auto* drifter = sprites[6]->gameObject().AddComponent<Drifter>();
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"moved as a root", [&] { sprites[0]->transform().SetPosition({2, 3, 0}); }},
        {"moved twice unread", [&] {
             sprites[0]->transform().SetPosition({2, 4, 0});
             sprites[0]->transform().SetPosition({2, 5, 0});
         }},
        {"turned", [&] { sprites[1]->transform().SetRotationZ(30); }},
        {"scaled", [&] { sprites[2]->transform().SetLocalScale({2, 3, 1}); }},
        {"parent moved", [&] { parent->transform().SetLocalPosition({1, -2, 0}); }},
        {"grandparent turned", [&] { grandParent->transform().SetRotationZ(45); }},
        {"redefined in place", [&] { atlas.Add("gem", {16, 32, 16, 8}, {0, 1}); }},
        {"moved while hidden", [&] {
             sprites[7]->SetColor({1, 1, 1, 0});
             Frame();
             sprites[7]->transform().SetPosition({-1, -1, 0});
             sprites[7]->SetColor({1, 1, 1, 1});
         }},
        {"moved while disabled", [&] {
             sprites[8]->SetEnabled(false);
             sprites[8]->transform().SetPosition({-2, -1, 0});
             sprites[8]->SetEnabled(true);
             std::erase(order, sprites[8]);
             order.push_back(sprites[8]);
         }},
        {"moved in its own update", [&] { drifter->step = {0, 0.5f, 0}; }},
        {"left the parent", [&] { sprites[3]->transform().SetParent(nullptr, true); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        const DrawList& list = Frame();
        ASSERT_EQ(list.Vertices().size(), 12u * 4);
        ExpectSameDrawing(list, OneItemEach(list, order));
    }
}

TEST_F(RenderSystemTest, SpritesAndOtherRenderersKeepTheOrderTheyWereEnabledIn) {
    SpriteRenderer* a = AddSprite("A", ship, "Default", 0);
    auto* line = world.CreateObject("Line")->AddComponent<LineRenderer>();
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}};
    line->SetPositions(points);
    SpriteRenderer* b = AddSprite("B", bullet, "Default", 0);
    a->SetEnabled(false);
    a->SetEnabled(true);  // now enabled last
    const DrawList& list = Frame();
    // The two sprites are now neighbours with one key and sheet: one run.
    ASSERT_EQ(list.Size(), 2u);
    const auto sorted = list.Sorted();
    EXPECT_EQ(list.Items()[sorted[0]].kind, DrawKind::Triangles) << "the line";
    const DrawItem& run = list.Items()[sorted[1]];
    EXPECT_EQ(run.texture, b->GetSprite()->texture);
    const auto v = list.VerticesOf(run);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 0.08f, 1e-5f) << "the bullet";
    EXPECT_NEAR(v[5].position.x - v[4].position.x, 0.32f, 1e-5f) << "the ship, enabled again last";
}

TEST_F(RenderSystemTest, RecycledSpritesDrawInTheOrderTheyCameBackWithoutAllocating) {
    // A pool's way: every frame the oldest few go away and come back, so
    // holes are left everywhere and closed up only now and then.
    constexpr int COUNT = 300, RECYCLED = 9;
    std::vector<SpriteRenderer*> sprites;
    std::deque<int> enabledOrder;
    for (int i = 0; i < COUNT; ++i) {
        SpriteRenderer* r = AddSprite("Bullet", bullet, "bullet", 0);
        r->transform().SetPosition({static_cast<float>(i) * 0.01f - 1.5f, 0, 0});
        sprites.push_back(r);
        enabledOrder.push_back(i);
    }
    auto drawnOrder = [&](const DrawList& list) {
        std::vector<int> out;
        for (std::uint32_t index : list.Sorted()) {
            // A run of sprites with one key is one item of several quads.
            const auto v = list.VerticesOf(list.Items()[index]);
            for (std::size_t q = 0; q + 4 <= v.size(); q += 4) {
                const float centre = (v[q].position.x + v[q + 1].position.x) / 2;
                out.push_back(static_cast<int>(std::lround((centre + 1.5f) / 0.01f)));
            }
        }
        return out;
    };
    std::size_t allocations = 0;
    for (int frame = 0; frame < 160; ++frame) {
        for (int k = 0; k < RECYCLED; ++k) {
            const int oldest = enabledOrder.front();
            enabledOrder.pop_front();
            sprites[static_cast<std::size_t>(oldest)]->SetEnabled(false);
            sprites[static_cast<std::size_t>(oldest)]->SetEnabled(true);
            enabledOrder.push_back(oldest);
        }
        test::AllocationCounter counter;
        world.Step(1.0f / 60);
        if (frame >= 80) allocations += counter.Count();  // once the arrays have found their size
        const std::vector<int> expected(enabledOrder.begin(), enabledOrder.end());
        ASSERT_EQ(drawnOrder(world.System<RenderSystem>().LastList()), expected) << "frame " << frame;
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(world.System<RenderSystem>().RendererCount(), static_cast<std::size_t>(COUNT));
}

namespace {
// Wakes and sends to sleep a pool's worth of objects from its Update, as a
// battle's spawners do: each frame a few go back and more come out than
// were ever out before. Objects take turns round a ring: [head, tail) are out.
class Waker : public Component {
public:
    void Update() override {
        for (int k = 0; k < toSleep && head < tail; ++k) ring[head++ % ring.size()]->SetActive(false);
        for (int k = 0; k < toWake && tail - head < ring.size(); ++k) ring[tail++ % ring.size()]->SetActive(true);
    }
    std::size_t Out() const { return tail - head; }
    std::vector<GameObject*> ring;
    std::size_t head = 0, tail = 0;
    int toSleep = 0, toWake = 0;
};

std::size_t QuadsIn(const DrawList& list) {
    std::size_t quads = 0;
    for (const DrawItem& item : list.Items()) {
        if (item.kind == DrawKind::Quad) quads += item.count / 4;
    }
    return quads;
}
}  // namespace

TEST_F(RenderSystemTest, AFrameWithMoreRenderersThanEverAllocatesNothing) {
    // Made the way a pool makes its instances before a battle: built active
    // (each renderer registers once), then put to sleep.
    constexpr int MADE = 1500, FIRST_OUT = 100;
    auto* waker = world.CreateObject("Spawner")->AddComponent<Waker>();
    for (int i = 0; i < MADE; ++i) {
        // Alternating orders: every sprite its own item, the list's worst case.
        SpriteRenderer* r = AddSprite("Bullet", i % 2 != 0 ? bullet : ship, "bullet", i % 3);
        r->transform().SetPosition({static_cast<float>(i % 50) * 0.04f - 1, static_cast<float>(i / 50) * 0.06f - 1, 0});
        r->gameObject().AddComponent<Drifter>()->step = {0, 0.0001f, 0};
        r->gameObject().SetActive(false);
        waker->ring.push_back(&r->gameObject());
    }
    // The battle so far: never more than FIRST_OUT out at once.
    waker->toWake = FIRST_OUT;
    world.Step(1.0f / 60);
    waker->toWake = 0;
    for (int frame = 0; frame < 20; ++frame) world.Step(1.0f / 60);
    ASSERT_EQ(QuadsIn(world.System<RenderSystem>().LastList()), static_cast<std::size_t>(FIRST_OUT));

    // Now every frame has more out than any frame before it, until all are.
    waker->toSleep = 40;
    waker->toWake = 140;
    std::size_t out = FIRST_OUT;
    for (int frame = 0; frame < 14; ++frame) {
        test::AllocationCounter counter;
        world.Step(1.0f / 60);
        EXPECT_EQ(counter.Count(), 0u) << "frame " << frame << " with " << waker->Out() << " out";
        out = std::min<std::size_t>(out + 100, MADE);
        ASSERT_EQ(waker->Out(), out);
        EXPECT_EQ(QuadsIn(world.System<RenderSystem>().LastList()), out) << "frame " << frame;
        EXPECT_EQ(world.System<RenderSystem>().RendererCount(), out);
        EXPECT_EQ(world.UpdateListSize(), out + 1) << "the drifters and the spawner";
    }
    EXPECT_EQ(out, static_cast<std::size_t>(MADE));
}
