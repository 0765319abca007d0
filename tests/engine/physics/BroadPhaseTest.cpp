// The grid must find exactly the pairs an all-pairs search finds, whatever
// the cell size and however far the colliders spread.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <set>
#include <utility>

#include "engine/physics/Physics2D.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace qv;

namespace {
using PairSet = std::set<std::pair<std::string, std::string>>;

std::pair<std::string, std::string> Ordered(std::string a, std::string b) {
    if (b < a) std::swap(a, b);
    return {a, b};
}

class PairLog : public Component {
public:
    explicit PairLog(PairSet& s) : pairs(s) {}
    void OnTriggerEnter2D(Collider2D& other) override {
        pairs.insert(Ordered(gameObject().Name(), other.gameObject().Name()));
    }
    PairSet& pairs;
};
}  // namespace

TEST(BroadPhase, GridFindsThePairsOfAnAllPairsSearch) {
    struct Case {
        std::uint64_t seed;
        float cellSize;
        float spread;   // colliders lie within +-spread
        bool outliers;  // a few colliders thousands of units away
    };
    const Case cases[] = {
        {1, 1.0f, 5, false}, {2, 0.05f, 5, false}, {3, 40.0f, 5, false},
        {4, 1.0f, 5, true},  {5, 0.3f, 20, true},
    };
    for (const Case& c : cases) {
        World world;
        RandomStream rng(c.seed);
        PhysicsWorld2D& physics = world.System<PhysicsWorld2D>();
        physics.SetCellSize(c.cellSize);
        physics.Layers().SetCollides(1, 2, false);
        physics.Layers().SetCollides(3, 3, false);  // a layer blind to itself, as bullets are
        PairSet found;
        for (int i = 0; i < 400; ++i) {
            const std::string name = "C" + std::to_string(i);
            Vector2 at{rng.Range(-c.spread, c.spread), rng.Range(-c.spread, c.spread)};
            if (c.outliers && i % 50 == 0) at = at + Vector2{rng.Range(-5000.0f, 5000.0f), 3000};
            // Mostly small shapes, a few large ones that cover many cells.
            const float size = i % 37 == 0 ? rng.Range(3.0f, 8.0f) : rng.Range(0.05f, 0.8f);
            GameObject* go =
                i % 3 == 0 ? test::MakeBox(world, name, at, {size, size * 0.5f}, rng.Range(0.0f, 180.0f))
                           : test::MakeCircle(world, name, at, size * 0.5f);
            go->SetLayer(i % 4);
            go->AddComponent<PairLog>(found);
        }
        test::StepOnce(world);

        std::vector<ColliderProxy> all;
        physics.GatherShapes(ALL_LAYERS, all);
        PairSet expected;
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j)
                if (physics.Layers().Collides(all[i].layer, all[j].layer) &&
                    Overlap(all[i].shape, all[j].shape))
                    expected.insert(Ordered(all[i].object->Name(), all[j].object->Name()));
        EXPECT_GT(expected.size(), 20u) << "seed " << c.seed;
        EXPECT_EQ(found, expected) << "seed " << c.seed;
        EXPECT_EQ(physics.ContactCount(), static_cast<int>(expected.size())) << "seed " << c.seed;
    }
}

// The grid on its own: items in any order of category, pairs and box queries.
TEST(BroadPhase, GridPairsAndQueriesMatchBruteForce) {
    RandomStream rng(11);
    std::vector<Aabb2D> boxes;
    std::vector<GridFilter> filters;
    // Categories 1, 2 and 4: 1 meets 2 and 4, 2 meets 1 and itself, 4 meets only 1.
    const std::uint32_t meets[3] = {2 | 4, 1 | 2, 1};
    for (int i = 0; i < 600; ++i) {
        const Vector2 c{rng.Range(-6.0f, 6.0f), rng.Range(-6.0f, 6.0f)};
        const float h = i % 29 == 0 ? rng.Range(1.0f, 4.0f) : rng.Range(0.02f, 0.4f);
        boxes.push_back({{c.x - h, c.y - h * 0.7f}, {c.x + h, c.y + h * 0.7f}});
        const int k = rng.Range(0, 3);
        filters.push_back({1u << k, meets[k]});
    }
    for (float cell : {0.1f, 0.7f, 5.0f}) {
        SpatialGrid2D grid(cell);
        grid.Build(boxes, filters);
        std::set<std::pair<int, int>> found, expected;
        grid.ForEachPair([&](int i, int j) {
            EXPECT_LT(i, j);
            EXPECT_TRUE(found.insert({i, j}).second) << "pair reported twice";
        });
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
            for (int j = i + 1; j < static_cast<int>(boxes.size()); ++j)
                if ((filters[i].meets & filters[j].category) && boxes[i].Overlaps(boxes[j]))
                    expected.insert({i, j});
        EXPECT_GT(expected.size(), 50u);
        EXPECT_EQ(found, expected) << "cell " << cell;

        const Aabb2D probe{{-1.3f, -0.2f}, {2.1f, 0.9f}};
        std::set<int> hit, wanted;
        grid.Query(probe, 1 | 4, [&](int i) { EXPECT_TRUE(hit.insert(i).second) << "item reported twice"; });
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
            if ((filters[i].category & (1 | 4)) && boxes[i].Overlaps(probe)) wanted.insert(i);
        EXPECT_FALSE(wanted.empty());
        EXPECT_EQ(hit, wanted) << "cell " << cell;
    }
}

TEST(BroadPhase, BrokenTransformsStayInsideTheGrid) {
    World world;
    test::MakeCircle(world, "Nan", {NAN, 0}, 0.5f);
    test::MakeCircle(world, "Inf", {INFINITY, -INFINITY}, 0.5f);
    GameObject* a = test::MakeCircle(world, "A", {0, 0}, 0.5f);
    test::MakeCircle(world, "B", {0.5f, 0}, 0.5f);
    auto* log = a->AddComponent<test::TriggerLog>();
    test::StepOnce(world);
    EXPECT_EQ(log->heard, (std::vector<std::string>{"B"}));
}

// Layers that meet neither themselves nor one another are kept out of the
// grid and look their boxes up in it; whatever the matrix, the pairs (and
// the contact set, kept up to date step by step as things move) must be
// those of an all-pairs search.
TEST(BroadPhase, LayersLookedUpInTheGridFindThePairsOfAnAllPairsSearch) {
    struct Case {
        const char* what;
        std::function<void(LayerCollisionMatrix&)> matrix;
    };
    const Case cases[] = {
        {"bullets (0) meet only the others",
         [](LayerCollisionMatrix& m) { m.SetCollides(0, 0, false); }},
        {"two bullet layers (0, 1) that never meet",
         [](LayerCollisionMatrix& m) {
             m.SetCollides(0, 0, false);
             m.SetCollides(1, 1, false);
             m.SetCollides(0, 1, false);
         }},
        {"nobody meets their own layer",
         [](LayerCollisionMatrix& m) {
             for (int l = 0; l < 4; ++l) m.SetCollides(l, l, false);
         }},
        {"layer 3 meets nobody",
         [](LayerCollisionMatrix& m) {
             m.SetCollides(0, 0, false);
             for (int l = 0; l < 4; ++l) m.SetCollides(3, l, false);
         }},
    };
    for (const Case& c : cases) {
        World world;
        RandomStream rng(21);
        PhysicsWorld2D& physics = world.System<PhysicsWorld2D>();
        c.matrix(physics.Layers());
        std::vector<GameObject*> all;
        for (int i = 0; i < 300; ++i) {
            const std::string name = "C" + std::to_string(i);
            const Vector2 at{rng.Range(-6.0f, 6.0f), rng.Range(-6.0f, 6.0f)};
            const float size = i % 41 == 0 ? rng.Range(2.0f, 5.0f) : rng.Range(0.05f, 0.9f);
            GameObject* go = i % 3 == 0 ? test::MakeBox(world, name, at, {size, size * 0.5f}, rng.Range(0.0f, 180.0f))
                                        : test::MakeCircle(world, name, at, size * 0.5f);
            // Most on layer 0, as bullets are.
            go->SetLayer(i % 5 < 2 ? 0 : i % 5 - 1);
            all.push_back(go);
        }
        for (int step = 0; step < 4; ++step) {
            test::StepOnce(world);
            std::vector<ColliderProxy> shapes;
            physics.GatherShapes(ALL_LAYERS, shapes);
            int expected = 0;
            for (std::size_t i = 0; i < shapes.size(); ++i)
                for (std::size_t j = i + 1; j < shapes.size(); ++j)
                    if (physics.Layers().Collides(shapes[i].layer, shapes[j].layer) &&
                        Overlap(shapes[i].shape, shapes[j].shape))
                        ++expected;
            EXPECT_GT(expected, 10) << c.what;
            EXPECT_EQ(physics.ContactCount(), expected) << c.what << ", step " << step;
            // Everything moves a little before the next step.
            for (GameObject* go : all)
                go->transform().Translate({rng.Range(-0.4f, 0.4f), rng.Range(-0.4f, 0.4f), 0});
        }
    }
}

// A box looked up in the grid from outside everything the grid holds (a
// bullet below all enemies) finds nothing, while one that reaches in from
// outside, or any box at all once an item stretches to infinity, finds what
// an all-items search finds.
TEST(BroadPhase, LookupsFromBeyondTheGridFindWhatAnAllItemsSearchFinds) {
    std::vector<Aabb2D> boxes;
    RandomStream rng(31);
    for (int i = 0; i < 80; ++i) {
        const Vector2 c{rng.Range(-4.0f, 4.0f), rng.Range(1.0f, 8.0f)};
        boxes.push_back({{c.x - 0.4f, c.y - 0.4f}, {c.x + 0.4f, c.y + 0.4f}});
    }
    const Aabb2D probes[] = {
        {{-0.1f, -9.0f}, {0.1f, -8.7f}},  // far below
        {{-0.1f, 0.3f}, {0.1f, 0.65f}},   // just below the lowest box
        {{4.5f, 3.0f}, {4.7f, 3.3f}},     // beside the rightmost
        {{-20.0f, 2.0f}, {20.0f, 2.2f}},  // across the whole grid, ends outside
        {{-0.5f, 0.0f}, {0.5f, 1.5f}},    // reaching in from below
        {{1.0f, 4.0f}, {1.1f, 4.1f}},     // inside
    };
    auto search = [&](const SpatialGrid2D& grid, const std::vector<Aabb2D>& items, const Aabb2D& probe,
                      const char* what) {
        std::set<int> hit, wanted;
        grid.ForEachOverlap(probe, 1, [&](int i) { EXPECT_TRUE(hit.insert(i).second) << what; });
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            if (items[static_cast<std::size_t>(i)].Overlaps(probe)) wanted.insert(i);
        EXPECT_EQ(hit, wanted) << what << ": probe at " << probe.min.x << ", " << probe.min.y;
        return wanted.size();
    };
    std::size_t found = 0;
    for (float cell : {0.5f, 1.0f, 3.0f}) {
        SpatialGrid2D grid(cell);
        grid.Build(boxes);
        for (const Aabb2D& probe : probes) found += search(grid, boxes, probe, "bounded");
    }
    EXPECT_GT(found, 0u);
    // One item reaching to infinity on the left: seen from far out there too.
    std::vector<Aabb2D> withWall = boxes;
    withWall.push_back({{-INFINITY, -10.0f}, {-3.0f, -8.0f}});
    SpatialGrid2D grid(1.0f);
    grid.Build(withWall);
    EXPECT_EQ(search(grid, withWall, {{-500.0f, -9.0f}, {-499.0f, -8.5f}}, "unbounded"), 1u);
    for (const Aabb2D& probe : probes) search(grid, withWall, probe, "unbounded");
}
