// The bullet field: handles that read stale once a bullet is gone, the motion
// rules frame by frame, the near and leaving reports, drawing, and a steady
// state without allocation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
#include <vector>

#include "engine/bullets/BulletField.h"
#include "engine/render/DrawList.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Records the reports and, like the game's pool, returns what it is told left.
struct Recorder : BulletFieldEvents {
    BulletField* field = nullptr;
    std::vector<BulletId> near, left;
    std::vector<float> distances;
    bool removeNear = false;
    void OnBulletNear(BulletId id, float d) override {
        near.push_back(id);
        distances.push_back(d);
        if (removeNear) field->Remove(id);
    }
    void OnBulletLeft(BulletId id) override {
        left.push_back(id);
        field->Remove(id);
    }
};

BulletMotion Straight(float angle, float speed) {
    BulletMotion m;
    m.angle = angle;
    m.speed = speed;
    return m;
}

TEST(BulletField, HandlesReadStaleOnceRemovedEvenWhenTheSlotIsReused) {
    BulletField field;
    const BulletId a = field.Add({1, 2}, 0);
    const BulletId b = field.Add({3, 4}, 0);
    EXPECT_TRUE(field.IsAlive(a));
    EXPECT_FALSE(field.IsAlive(BulletId{}));

    EXPECT_TRUE(field.Remove(a));
    EXPECT_FALSE(field.IsAlive(a));
    EXPECT_FALSE(field.Remove(a));  // a second return does nothing
    EXPECT_EQ(field.Position(a), Vector2{});

    // The freed slot carries the next bullet under a new generation.
    const BulletId c = field.Add({5, 6}, 0);
    EXPECT_EQ(c.slot, a.slot);
    EXPECT_NE(c.generation, a.generation);
    EXPECT_FALSE(field.IsAlive(a));
    field.SetOrder(a, 99);  // a stale handle changes nothing
    EXPECT_EQ(field.Order(c), 0);

    // The last bullet filled the hole: the others keep their values.
    EXPECT_EQ(field.Position(b), (Vector2{3, 4}));
    EXPECT_EQ(field.Position(c), (Vector2{5, 6}));
    EXPECT_EQ(field.Count(), 2);
}

TEST(BulletField, RemovingFromTheMiddleKeepsEveryOtherBulletsValues) {
    BulletField field;
    std::vector<BulletId> ids;
    for (int i = 0; i < 10; ++i) {
        ids.push_back(field.Add({0.5f * static_cast<float>(i), 0}, 0));
        field.SetOrder(ids.back(), i);
        field.Launch(ids.back(), Straight(0, static_cast<float>(i)));
    }
    for (int i : {0, 4, 9, 5}) field.Remove(ids[i]);
    field.Step(1);
    for (int i : {1, 2, 3, 6, 7, 8}) {
        ASSERT_TRUE(field.IsAlive(ids[i]));
        EXPECT_EQ(field.Order(ids[i]), i);
        EXPECT_FLOAT_EQ(field.Position(ids[i]).x, 0.5f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(field.Position(ids[i]).y, static_cast<float>(i));  // speed i for one second, upward
    }
}

TEST(BulletField, AStillBulletNeitherMovesNorLeaves) {
    BulletField field;
    Recorder r;
    r.field = &field;
    field.SetEvents(&r);
    const BulletId id = field.Add({100, 0}, 0);  // far outside its field
    field.Step(FRAME);
    EXPECT_TRUE(field.IsAlive(id));
    EXPECT_TRUE(r.left.empty());
    field.Launch(id, Straight(180, 1));
    field.Step(FRAME);
    EXPECT_FALSE(field.IsAlive(id));
    ASSERT_EQ(r.left.size(), 1u);
}

// Frame-stepped motion against the rules, computed step by step beside the field.
TEST(BulletField, MotionFollowsTheRulesFrameByFrame) {
    struct Case {
        const char* name;
        BulletMotion motion;
    };
    BulletMotion accel = Straight(90, 1);
    accel.acceleration = 2;
    BulletMotion turning = Straight(180, 2);
    turning.turn = 45;
    BulletMotion waving = Straight(180, 2);
    waving.waving = true;
    waving.waveSpeed = 20;
    waving.waveRange = 40;
    waving.turn = 10;
    BulletMotion wavingFlat = waving;  // no wave range: the base angle turns, the rotation does not
    wavingFlat.waveRange = 0;
    const Case cases[] = {
        {"straight down", Straight(180, 3)},
        {"accelerating left", accel},
        {"turning", turning},
        {"waving", waving},
        {"waving without a range", wavingFlat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletField field;
        const BulletId id = field.Add({0, 0}, 0);
        field.Launch(id, c.motion);
        float rot = c.motion.angle, base = c.motion.angle, speed = c.motion.speed;
        Vector2 pos;
        for (int frame = 0; frame < 90; ++frame) {
            if (c.motion.waving) {
                base += c.motion.turn * FRAME;
                if (c.motion.waveSpeed > 0 && c.motion.waveRange > 0) {
                    rot = base + c.motion.waveRange * 0.5f * std::sin(c.motion.waveSpeed * frame / 100.0f);
                }
            } else if (c.motion.turn != 0) {
                rot += c.motion.turn * FRAME;
            }
            speed += c.motion.acceleration * FRAME;
            pos += bullet_math::Direction(rot) * speed * FRAME;
            field.Step(FRAME);
            ASSERT_NEAR(field.Rotation(id), rot, 1e-3f) << "frame " << frame;
            ASSERT_NEAR(field.Position(id).x, pos.x, 1e-4f) << "frame " << frame;
            ASSERT_NEAR(field.Position(id).y, pos.y, 1e-4f) << "frame " << frame;
        }
        if (!c.motion.waving || c.motion.waveRange > 0) {
            EXPECT_GT(Vector2::Distance(pos, {0, 0}), 1.0f);
        }
    }
}

TEST(BulletField, AStraightBulletGoesWhereItPoints) {
    BulletField field;
    const BulletId down = field.Add({0, 0}, 0);
    const BulletId left = field.Add({0, 0}, 0);
    field.Launch(down, Straight(180, 2));
    field.Launch(left, Straight(90, 2));
    field.Step(0.5f);
    EXPECT_NEAR(field.Position(down).x, 0, 1e-5f);
    EXPECT_NEAR(field.Position(down).y, -1, 1e-5f);
    EXPECT_NEAR(field.Position(left).x, -1, 1e-5f);
    EXPECT_NEAR(field.Position(left).y, 0, 1e-5f);
}

TEST(BulletField, HomingTurnsByTheDifferenceLoweredToTheRange) {
    // Target straight to the left (90): from 180 the rotation shrinks.
    // Difference 90 lowered to the range 30 by steps of 1 → 30; one second
    // frame turns by 1 * 30 * 5 = 150.
    EXPECT_FLOAT_EQ(bullet_math::HomingTurn(180, 90, 30, 1), 180 - 150);
    // A difference already inside the range is used whole: 10 * 5 * 0.1.
    EXPECT_FLOAT_EQ(bullet_math::HomingTurn(80, 90, 30, 0.1f), 85);
    // Steps of 1: 40.5 lowered below 30 is 29.5.
    EXPECT_FLOAT_EQ(bullet_math::HomingTurn(0, 40.5f, 30, 0.1f), 29.5f * 0.5f);
    // Read in 0..360: -10 is 350, the target at 10 is "below" it, so it turns down.
    EXPECT_FLOAT_EQ(bullet_math::HomingTurn(-10, 10, 500, 0.1f), 350 - 340 * 0.5f);

    BulletField field;
    BulletMotion m = Straight(180, 1);
    m.homing = true;
    m.homingRange = 30;
    const BulletId homing = field.Add({0, 0}, 0);
    field.Launch(homing, m);
    field.SetTarget({-5, 0});
    field.Step(0.1f);
    EXPECT_NEAR(field.Rotation(homing), 180 - 0.1f * 30 * 5, 1e-4f);
    // Without a target a homing bullet flies straight.
    field.ClearTarget();
    const float before = field.Rotation(homing);
    field.Step(0.1f);
    EXPECT_FLOAT_EQ(field.Rotation(homing), before);
}

TEST(BulletField, LeavingTestIsTheHalfFieldRectangleEdgeIncluded) {
    struct Case {
        Vector2 at;
        bool leaves;
    };
    const Case cases[] = {
        {{0, 0}, false},     {{2.7f, 0}, false}, {{-2.7f, 4.8f}, false}, {{2.71f, 0}, true},
        {{0, -4.81f}, true}, {{-3, 5}, true},    {{0, 4.8f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        BulletField field;
        Recorder r;
        r.field = &field;
        field.SetEvents(&r);
        const BulletId id = field.Add(c.at, 0);
        field.SetHalfField(id, {2.7f, 4.8f});
        field.Launch(id, Straight(0, 0));
        field.Step(FRAME);
        EXPECT_EQ(r.left.size(), c.leaves ? 1u : 0u);
        EXPECT_EQ(field.IsAlive(id), !c.leaves);
    }
}

TEST(BulletField, NearBulletsAreReportedWithTheirDistanceThenLeftIfOutside) {
    BulletField field;
    Recorder r;
    r.field = &field;
    field.SetEvents(&r);
    const BulletId inside = field.Add({0, -1}, 0);
    const BulletId far = field.Add({0, 3}, 0);
    const BulletId nearButOut = field.Add({2.05f, 0}, 0);  // near the probe and outside its field
    field.SetHalfField(nearButOut, {2, 10});
    for (BulletId id : {inside, far, nearButOut}) field.Launch(id, Straight(0, 0));
    field.SetProbe({0, -0.6f}, 3.0f);
    field.Step(FRAME);
    ASSERT_EQ(r.near.size(), 2u);
    EXPECT_EQ(r.near[0], inside);
    EXPECT_NEAR(r.distances[0], 0.4f, 1e-5f);
    EXPECT_EQ(r.near[1], nearButOut);
    EXPECT_EQ(r.left, std::vector<BulletId>{nearButOut});
    EXPECT_TRUE(field.IsAlive(far));

    // A near bullet the listener removed is not reported as left as well.
    r = Recorder{};
    r.field = &field;
    r.removeNear = true;
    const BulletId gone = field.Add({2.05f, 0}, 0);
    field.SetHalfField(gone, {2, 10});
    field.Launch(gone, Straight(0, 0));
    field.Step(FRAME);
    EXPECT_FALSE(field.IsAlive(gone));
    EXPECT_TRUE(r.left.empty());

    // Without a probe nothing is near.
    r = Recorder{};
    r.field = &field;
    field.ClearProbe();
    field.Step(FRAME);
    EXPECT_TRUE(r.near.empty());
}

// The field moves many bullets side by side; each must end exactly where a
// field holding it alone puts it, reported alike, whatever its neighbours:
// stopped, steering, near or leaving.
TEST(BulletField, ABulletAmongManyMovesAndIsReportedExactlyAsOnItsOwn) {
    constexpr int COUNT = 37;  // not a whole number of any vector width
    auto setUp = [](BulletField& field, int i) {
        const BulletId id = field.Add({-3.0f + 0.17f * static_cast<float>(i), 0.5f - 0.05f * static_cast<float>(i)},
                                      0);
        BulletMotion m = Straight(static_cast<float>(i) * 37.0f, 0.5f + 0.1f * static_cast<float>(i));
        m.acceleration = i % 3 == 0 ? 0.7f : 0;
        if (i % 6 == 1) m.turn = 40;
        if (i % 9 == 4) m.homing = true, m.homingRange = 25;
        if (i % 11 == 7) m.waving = true, m.waveSpeed = 15, m.waveRange = 30;
        field.SetHalfField(id, i % 4 == 2 ? Vector2{3.2f, 2.5f} : Vector2{7.5f, 15});
        field.Launch(id, m);
        if (i % 5 == 3) field.Stop(id);
        return id;
    };
    struct Kept : BulletFieldEvents {
        std::vector<BulletId> near, left;
        std::vector<float> distances;
        void OnBulletNear(BulletId id, float d) override { near.push_back(id), distances.push_back(d); }
        void OnBulletLeft(BulletId id) override { left.push_back(id); }  // kept, to be watched further
    };
    BulletField all;
    Kept allEvents;
    all.SetEvents(&allEvents);
    std::vector<BulletId> ids;
    for (int i = 0; i < COUNT; ++i) ids.push_back(setUp(all, i));
    std::vector<BulletField> alone(COUNT);
    std::vector<Kept> aloneEvents(COUNT);
    for (int i = 0; i < COUNT; ++i) {
        alone[i].SetEvents(&aloneEvents[i]);
        setUp(alone[i], i);
    }
    int nearSeen = 0, leftSeen = 0;
    for (int frame = 0; frame < 120; ++frame) {
        const Vector2 probe{-1.0f + 0.02f * static_cast<float>(frame), 0};
        allEvents = Kept{};
        all.SetProbe(probe, 0.8f), all.SetTarget(probe), all.Step(FRAME);
        for (int i = 0; i < COUNT; ++i) {
            aloneEvents[i] = Kept{};
            alone[i].SetProbe(probe, 0.8f), alone[i].SetTarget(probe), alone[i].Step(FRAME);
            const BulletId own = alone[i].IdAt(0);
            ASSERT_EQ(all.Position(ids[i]).x, alone[i].Position(own).x) << "bullet " << i << ", frame " << frame;
            ASSERT_EQ(all.Position(ids[i]).y, alone[i].Position(own).y) << "bullet " << i << ", frame " << frame;
            ASSERT_EQ(all.Speed(ids[i]), alone[i].Speed(own)) << "bullet " << i << ", frame " << frame;
            ASSERT_EQ(all.Rotation(ids[i]), alone[i].Rotation(own)) << "bullet " << i << ", frame " << frame;
        }
        // The reports, in dense order: the bullets' own order, as none was removed.
        std::vector<BulletId> near, left;
        std::vector<float> distances;
        for (int i = 0; i < COUNT; ++i) {
            if (!aloneEvents[i].near.empty()) near.push_back(ids[i]), distances.push_back(aloneEvents[i].distances[0]);
            if (!aloneEvents[i].left.empty()) left.push_back(ids[i]);
        }
        for (int i = 3; i < COUNT; i += 5) {  // stopped: neither moved nor measured, even where the probe passes
            ASSERT_EQ(std::count(allEvents.near.begin(), allEvents.near.end(), ids[i]), 0) << "bullet " << i;
        }
        ASSERT_EQ(allEvents.near, near) << "frame " << frame;
        ASSERT_EQ(allEvents.distances, distances) << "frame " << frame;
        ASSERT_EQ(allEvents.left, left) << "frame " << frame;
        nearSeen += static_cast<int>(near.size()), leftSeen += static_cast<int>(left.size());
    }
    EXPECT_GT(nearSeen, 0);
    EXPECT_GT(leftSeen, 0);
    for (int i = 3; i < COUNT; i += 5) {
        EXPECT_FALSE(all.IsMoving(ids[i]));
        const Vector2 start{-3.0f + 0.17f * static_cast<float>(i), 0.5f - 0.05f * static_cast<float>(i)};
        EXPECT_EQ(all.Position(ids[i]), start) << "a stopped bullet stays put among moving ones";
    }
}

TEST(BulletField, AnglesAreWrappedAsByFmodEvenWhereItIsSkipped) {
    auto byFmod = [](float degrees) {
        float r = std::fmod(degrees, 360.0f);
        if (r < 0) r += 360.0f;
        return r >= 360.0f ? 0.0f : r;
    };
    std::vector<float> angles = {-720.0f, -360.0f, -359.99997f, -180.0f, -1e-7f, -0.0f, 0.0f, 1e-7f, 180.0f,
                                 359.99997f, 360.0f, 360.00003f, 719.99994f, 720.0f, 1e6f, -1e6f};
    for (float a = -1100.0f; a < 1100.0f; a += 0.37f) angles.push_back(a);
    for (float a : angles) {
        const float wrapped = bullet_math::Wrap360(a);
        EXPECT_EQ(wrapped, byFmod(a)) << a;
        EXPECT_GE(wrapped, 0.0f) << a;
        EXPECT_LT(wrapped, 360.0f) << a;
    }
}

TEST(BulletField, WithoutEventsLeaversAreRemoved) {
    BulletField field;
    const BulletId id = field.Add({0, 14.99f}, 0);
    field.Launch(id, Straight(0, 60));
    field.Step(FRAME);
    EXPECT_FALSE(field.IsAlive(id));
}

class BulletFieldDraw : public ::testing::Test {
protected:
    void SetUp() override {
        SortingLayers::ResetToDefaults();
        texture = Textures::Create("BulletSheet", Image(64, 32));
        SpriteAtlas& atlas = Sprites::CreateAtlas("BulletSheet", texture);
        atlas.Add("EB_1", Rect(0, 0, 20, 40));
        atlas.Add("EB_2", Rect(32, 0, 10, 10));
    }
    void TearDown() override {
        Sprites::Clear();
        Textures::Clear();
    }
    // The corners of an item's quads, four per quad, as a backend draws them.
    static std::vector<DrawVertex> CornersOf(const DrawList& list, const DrawItem& item) {
        std::vector<DrawVertex> out;
        DrawVertex corners[4];
        for (const QuadInstance& quad : list.InstancesOf(item)) {
            list.InstanceVertices(quad, corners);
            out.insert(out.end(), std::begin(corners), std::end(corners));
        }
        return out;
    }
    TextureId texture = 0;
};

TEST_F(BulletFieldDraw, OneQuadPerBulletWithASpriteAtItsOrderSizeAndTurn) {
    BulletField field;
    field.SetSortingLayer("bullet");
    const BulletId a = field.Add({1, 1}, 0);
    const BulletId b = field.Add({-2, 0}, 90);
    const BulletId none = field.Add({0, 0}, 0);  // no sprite: not drawn
    const BulletId unknown = field.Add({0, 0}, 0);
    field.SetSprite(a, field.SpriteIndex("EB_1"));
    field.SetSprite(b, field.SpriteIndex("EB_2"));
    field.SetSprite(unknown, field.SpriteIndex("EB_404"));
    field.SetOrder(a, 2);
    field.SetOrder(b, 6);
    field.SetScale(b, 2);
    (void)none;

    DrawList list;
    field.SubmitDraws(list);
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(field.LastDrawCount(), 2);
    const DrawItem& qa = list.Items()[0];
    const DrawItem& qb = list.Items()[1];
    EXPECT_EQ(qa.kind, DrawKind::QuadInstances);
    EXPECT_EQ(qa.count, 1u);  // one quad
    EXPECT_EQ(qb.count, 1u);
    EXPECT_EQ(qa.order, 2);
    EXPECT_EQ(qb.order, 6);
    EXPECT_EQ(qa.sortingLayer, SortingLayers::Find("bullet"));
    EXPECT_EQ(qa.texture, texture);
    EXPECT_EQ(qb.texture, texture);  // one sheet: the backend batches them
    // EB_1 is 0.2 x 0.4 units, upright, centred on (1, 1).
    const auto va = CornersOf(list, qa);
    ASSERT_EQ(va.size(), 4u);
    EXPECT_NEAR(va[0].position.x, 0.9f, 1e-5f);
    EXPECT_NEAR(va[0].position.y, 0.8f, 1e-5f);
    EXPECT_NEAR(va[2].position.x, 1.1f, 1e-5f);
    EXPECT_NEAR(va[2].position.y, 1.2f, 1e-5f);
    EXPECT_NEAR(va[0].uv.x, 0, 1e-6f);
    EXPECT_NEAR(va[2].uv.x, 20.0f / 64, 1e-6f);
    // EB_2 at scale 2 is 0.2 x 0.2, turned a quarter: its bottom-left corner goes to the bottom-right.
    const auto vb = CornersOf(list, qb);
    ASSERT_EQ(vb.size(), 4u);
    EXPECT_NEAR(vb[0].position.x, -2 + 0.1f, 1e-5f);
    EXPECT_NEAR(vb[0].position.y, -0.1f, 1e-5f);
}

TEST_F(BulletFieldDraw, EveryRunLengthWritesEachInstanceExactlyFromItsBullet) {
    // Runs of 1 to 11 bullets of one pair (the draw writes four at a time,
    // then the rest one by one), each bullet turned and scaled its own way.
    BulletField field;
    const std::uint16_t one = field.SpriteIndex("EB_1"), two = field.SpriteIndex("EB_2");
    std::vector<BulletId> ids;
    int orderOf = 0;
    for (int length = 1; length <= 11; ++length, ++orderOf) {
        for (int k = 0; k < length; ++k) {
            const float t = static_cast<float>(ids.size());
            const BulletId id = field.Add({0.37f * t - 3, 1.1f - 0.23f * t}, 17.3f * t - 40);
            field.SetSpriteAndOrder(id, length % 2 == 0 ? one : two, orderOf);
            field.SetScale(id, 0.5f + 0.125f * static_cast<float>(k));
            ids.push_back(id);
        }
    }
    DrawList list;
    field.SubmitDraws(list);
    ASSERT_EQ(field.LastDrawCount(), static_cast<int>(ids.size()));
    std::size_t checked = 0;
    for (const DrawItem& item : list.Items()) {
        const std::span<const QuadInstance> quads = list.InstancesOf(item);
        for (const QuadInstance& q : quads) {
            // Each quad is found by its bullet's place, which no two share.
            const auto bullet = std::find_if(ids.begin(), ids.end(), [&](BulletId id) {
                return field.Position(id) == q.position;
            });
            ASSERT_NE(bullet, ids.end());
            const Vector2 up = bullet_math::Direction(field.Rotation(*bullet));
            const float side = field.SpriteOf(*bullet) == one ? 0.2f : 0.1f;
            const float tall = field.SpriteOf(*bullet) == one ? 0.4f : 0.1f;
            EXPECT_EQ(item.order, field.Order(*bullet));
            EXPECT_EQ(q.cosine, up.y);
            EXPECT_EQ(q.sine, -up.x);
            EXPECT_FLOAT_EQ(q.size.x, side * field.Scale(*bullet));
            EXPECT_FLOAT_EQ(q.size.y, tall * field.Scale(*bullet));
            EXPECT_EQ(q.look, quads[0].look) << "one order, one sprite: one look";
            ++checked;
        }
    }
    EXPECT_EQ(checked, ids.size());
}

TEST_F(BulletFieldDraw, SpriteAndOrderAtOnceDrawAsTheTwoSetApart) {
    BulletField field;
    const std::uint16_t one = field.SpriteIndex("EB_1"), two = field.SpriteIndex("EB_2");
    const BulletId apart = field.Add({1, 1}, 0);
    const BulletId together = field.Add({2, 1}, 0);
    const BulletId unknownSprite = field.Add({3, 1}, 0);
    field.SetSprite(apart, two), field.SetOrder(apart, 7);
    field.SetSpriteAndOrder(together, two, 7);
    field.SetSprite(unknownSprite, one);
    field.SetSpriteAndOrder(unknownSprite, 999, 4);  // no such sprite: kept, the order still set
    const BulletId gone = field.Add({0, 0}, 0);
    field.Remove(gone);
    field.SetSpriteAndOrder(gone, two, 9);  // a stale handle changes nothing

    EXPECT_EQ(field.SpriteOf(together), two);
    EXPECT_EQ(field.Order(together), 7);
    EXPECT_EQ(field.SpriteOf(unknownSprite), one);
    EXPECT_EQ(field.Order(unknownSprite), 4);
    DrawList list;
    field.SubmitDraws(list);
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(field.LastDrawCount(), 3);
    const DrawItem& seven = list.Items()[0].order == 7 ? list.Items()[0] : list.Items()[1];
    ASSERT_EQ(seven.order, 7);
    ASSERT_EQ(seven.count, 2u) << "one run for the pair, however it was set";
    const auto corners = CornersOf(list, seven);
    // EB_2 is 0.1 x 0.1 units: both quads the same size, at their own places.
    EXPECT_NEAR(corners[2].position.x - corners[0].position.x, 0.1f, 1e-5f);
    EXPECT_NEAR(corners[6].position.x - corners[4].position.x, 0.1f, 1e-5f);
    EXPECT_NEAR(corners[0].position.x + corners[4].position.x, 3 - 0.1f, 1e-5f);
}

TEST_F(BulletFieldDraw, SpritesAreFoundAgainWhenTheSpritesChangeBetweenFrames) {
    BulletField field;
    const BulletId id = field.Add({0, 0}, 0);
    field.SetSprite(id, field.SpriteIndex("EB_late"));
    DrawList list;
    field.SubmitDraws(list);
    EXPECT_EQ(field.LastDrawCount(), 0) << "no such sprite yet";

    // A sheet drawn later: the next frame finds the name.
    const TextureId late = Textures::Create("LateSheet", Image(16, 16));
    Sprites::CreateAtlas("LateSheet", late).Add("EB_late", Rect(0, 0, 8, 8));
    list.Clear();
    field.SubmitDraws(list);
    ASSERT_EQ(field.LastDrawCount(), 1);
    EXPECT_EQ(list.Items()[0].texture, late);
    EXPECT_NEAR(CornersOf(list, list.Items()[0])[2].uv.x, 0.5f, 1e-6f);

    // Redefined in place: the same sprite, a new rectangle, read at once.
    Sprites::FindAtlas("LateSheet")->Add("EB_late", Rect(0, 0, 4, 4));
    list.Clear();
    field.SubmitDraws(list);
    EXPECT_NEAR(CornersOf(list, list.Items()[0])[2].uv.x, 0.25f, 1e-6f);

    // Everything forgotten: nothing is drawn (and no forgotten sprite is read).
    Sprites::Clear();
    list.Clear();
    field.SubmitDraws(list);
    EXPECT_EQ(field.LastDrawCount(), 0);
    EXPECT_EQ(list.Size(), 0u);
}

TEST_F(BulletFieldDraw, BulletsOfOneOrderAndSheetShareOneMeshWhateverTheirMix) {
    BulletField field;
    const std::uint16_t one = field.SpriteIndex("EB_1"), two = field.SpriteIndex("EB_2");
    std::vector<BulletId> ids;
    // Interleaved orders and sprites, enough to make the field put its bullets in group order.
    for (int i = 0; i < 600; ++i) {
        const BulletId id =
            field.Add({static_cast<float>(i % 30) * 0.1f, static_cast<float>(i / 30) * 0.1f}, 0);
        field.SetSprite(id, i % 2 == 0 ? one : two);
        field.SetOrder(id, 2 + 4 * (i % 3));
        ids.push_back(id);
    }
    DrawList list;
    field.SubmitDraws(list);
    // Three orders, one sheet: three meshes of 200 bullets each.
    ASSERT_EQ(list.Size(), 3u);
    for (const DrawItem& item : list.Items()) {
        EXPECT_EQ(item.kind, DrawKind::QuadInstances);
        EXPECT_EQ(item.texture, texture);
        EXPECT_EQ(item.count, 200u);
    }
    EXPECT_EQ(field.LastDrawCount(), 600);
    // Handles and values are untouched by the new dense order, and each
    // dense place names its bullet's live handle.
    std::vector<std::uint64_t> named, handed;
    for (int i = 0; i < field.Count(); ++i) named.push_back(std::uint64_t{field.IdAt(i).slot} << 32 | field.IdAt(i).generation);
    for (const BulletId id : ids) handed.push_back(std::uint64_t{id.slot} << 32 | id.generation);
    std::sort(named.begin(), named.end());
    std::sort(handed.begin(), handed.end());
    EXPECT_EQ(named, handed);
    for (int i = 0; i < 600; ++i) {
        ASSERT_TRUE(field.IsAlive(ids[i]));
        EXPECT_EQ(field.Order(ids[i]), 2 + 4 * (i % 3));
        EXPECT_EQ(field.SpriteOf(ids[i]), i % 2 == 0 ? one : two);
        EXPECT_EQ(field.Position(ids[i]),
                  (Vector2{static_cast<float>(i % 30) * 0.1f, static_cast<float>(i / 30) * 0.1f}));
    }
    // Each bullet's quad is where the bullet is: the centre of its four corners.
    const DrawItem& first = list.Items()[0];
    const auto v = CornersOf(list, first);
    for (std::size_t q = 0; q < first.count; ++q) {
        Vector2 sum;
        for (int k : {0, 1, 2, 3}) sum += v[q * 4 + k].position;
        const Vector2 centre = sum * 0.25f;
        bool found = false;
        for (int i = 0; i < 600 && !found; i += 3)
            found = Vector2::Distance(centre, field.Position(ids[i])) < 1e-4f;
        EXPECT_TRUE(found) << q;
    }
}

TEST_F(BulletFieldDraw, EveryBulletDrawsAtItsOrderWhileThousandsOfOrdersComeAndGo) {
    // Five new orders a frame, three bullets each, gone after 30 frames
    // (oldest first, and one from the middle now and then): far more
    // (order, sprite) pairs over time than the field keeps at once.
    BulletField field;
    const std::uint16_t one = field.SpriteIndex("EB_1"), two = field.SpriteIndex("EB_2");
    struct Live {
        BulletId id;
        int order, born;
        Vector2 at;
    };
    std::vector<Live> live;
    DrawList list;
    for (int frame = 0; frame < 600; ++frame) {
        for (int k = 0; k < 5; ++k) {
            const int order = (frame * 5 + k) % 30000 - 15000;
            for (int b = 0; b < 3; ++b) {
                const Vector2 at{static_cast<float>(frame % 100) * 0.01f, static_cast<float>(k * 3 + b)};
                const BulletId id = field.Add(at, 0);
                if (b == 1) {  // the order first, then the sprite
                    field.SetOrder(id, order);
                    field.SetSprite(id, two);
                } else {
                    field.SetSprite(id, one);
                    field.SetOrder(id, order);
                }
                live.push_back({id, order, frame, at});
            }
        }
        while (!live.empty() && live.front().born < frame - 30) {
            field.Remove(live.front().id);
            live.erase(live.begin());
        }
        if (frame % 7 == 0 && live.size() > 40) {
            field.Remove(live[live.size() / 2].id);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(live.size() / 2));
        }
        if (frame % 20 != 19) continue;
        list.Clear();
        field.SubmitDraws(list);
        ASSERT_EQ(field.LastDrawCount(), static_cast<int>(live.size())) << frame;
        // Every quad stands where a live bullet of its item's order stands, each bullet once.
        std::vector<std::pair<int, std::pair<float, float>>> drawn, expected;
        for (const DrawItem& item : list.Items()) {
            for (const QuadInstance& q : list.InstancesOf(item)) drawn.push_back({item.order, {q.position.x, q.position.y}});
        }
        for (const Live& l : live) expected.push_back({l.order, {l.at.x, l.at.y}});
        std::sort(drawn.begin(), drawn.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(drawn, expected) << frame;
    }
}

TEST_F(BulletFieldDraw, SteadyFramesAllocateNothing) {
    BulletField field;
    field.Reserve(16384);
    Recorder r;
    r.field = &field;
    r.removeNear = true;
    r.near.reserve(100000);
    r.left.reserve(100000);
    r.distances.reserve(100000);
    field.SetEvents(&r);
    const std::uint16_t sprite = field.SpriteIndex("EB_1");
    DrawList list;
    auto frame = [&](int n) {
        // A stream of bullets: some leave, some are near the probe, some homing.
        for (int k = 0; k < 40; ++k) {
            const BulletId id = field.Add({static_cast<float>(k % 9) - 4, 4}, 0);
            field.SetSprite(id, sprite);
            BulletMotion m = Straight(180 + static_cast<float>((k * 7 + n) % 60) - 30, 6);
            m.homing = k % 5 == 0;
            m.homingRange = 2;  // turns at most 10 degrees a second: it still leaves
            m.waving = k % 7 == 0;
            field.Launch(id, m);
        }
        field.SetTarget({0, -3});
        field.SetProbe({0, -3}, 0.6f);
        field.Step(FRAME);
        list.Clear();
        field.SubmitDraws(list);
    };
    for (int n = 0; n < 300; ++n) frame(n);  // grow to the steady size
    const int before = field.Count();
    ASSERT_GT(before, 500);
    qv::test::AllocationCounter counter;
    for (int n = 0; n < 300; ++n) frame(n);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_FALSE(r.left.empty());
    EXPECT_FALSE(r.near.empty());
}

}  // namespace
