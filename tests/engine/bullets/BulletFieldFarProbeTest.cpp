// The bullet field's far probe: the bullets between its two radii are
// reported near in the same dense order as the rest, until the listener drops
// them for the rest of the step; whatever the listener removes, adds or moves
// meanwhile, each far report names the bullet measured there, with the
// distance it had then.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/bullets/BulletField.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

BulletMotion Straight(float angle, float speed) {
    BulletMotion m;
    m.angle = angle;
    m.speed = speed;
    return m;
}

struct Heard {
    char kind;  // 'n' near, 'l' left
    BulletId id;
    float distance;
    bool operator==(const Heard&) const = default;
};

// Drops the far reports after its `farLimit`-th far one.
struct Dropper : BulletFieldEvents {
    BulletField* field = nullptr;
    float nearRadius = 0;
    int farLimit = 1 << 30;
    int farHeard = 0;
    std::vector<Heard> heard;
    void OnBulletNear(BulletId id, float d) override {
        heard.push_back({'n', id, d});
        if (d > nearRadius && ++farHeard == farLimit) field->DropFarReports();
    }
    void OnBulletLeft(BulletId id) override {
        heard.push_back({'l', id, 0});
        field->Remove(id);
    }
};

TEST(BulletFieldFarProbe, FarBulletsComeInDenseOrderWithTheNearOnesUntilDropped) {
    // Dense order: far, near, far, left (far from the probe), far and outside, far.
    struct Case {
        const char* name;
        int farLimit;
        std::vector<int> expected;  // bullet number, negative for a left report
    };
    const std::vector<Case> cases = {
        {"never dropped", 1 << 30, {0, 1, 2, -3, 4, -4, 5}},
        {"dropped after the first far one", 1, {0, 1, -3, -4}},
        {"dropped after the second", 2, {0, 1, 2, -3, -4}},
        {"dropped with the one that also left", 3, {0, 1, 2, -3, 4, -4}},
    };
    for (const Case& c : cases) {
        BulletField field;
        Dropper d;
        d.field = &field;
        d.nearRadius = 1;
        d.farLimit = c.farLimit;
        field.SetEvents(&d);
        const Vector2 at[] = {{0, 2}, {0, 0.5f}, {-2, 0}, {6, 0}, {2.5f, 0}, {0, -2.5f}};
        std::vector<BulletId> ids;
        for (const Vector2 p : at) {
            ids.push_back(field.Add(p, 0));
            field.Launch(ids.back(), Straight(0, 0));
        }
        field.SetHalfField(ids[3], {5, 5});
        field.SetHalfField(ids[4], {2, 5});
        field.SetProbe({0, 0}, 1, 3);
        field.Step(FRAME);
        std::vector<int> got;
        for (const Heard& h : d.heard) {
            int number = 0;
            while (ids[static_cast<std::size_t>(number)] != h.id) ++number;
            got.push_back(h.kind == 'l' ? -number : number);
            if (h.kind == 'n') {
                EXPECT_FLOAT_EQ(h.distance, std::hypot(at[number].x, at[number].y)) << c.name;
            }
        }
        EXPECT_EQ(got, c.expected) << c.name;
        // The next step asks afresh: the far ones are reported again.
        d.heard.clear();
        d.farLimit = 1 << 30;
        field.Step(FRAME);
        EXPECT_EQ(d.heard.size(), 4u) << c.name;  // 0, 1, 2, 5 (3 and 4 went home)
    }
}

// What both listeners do with a report, drawn from one seeded stream per
// step: remove it, remove or move another bullet (often one whose far report
// is still to come), add a bullet. The reference field has one radius, the
// outer one, and turns away far reports after the drop as the game's pool
// does; the field under test has both radii and drops. Both must hear the
// same reports and end each step with the same bullets in the same places.
struct Churner : BulletFieldEvents {
    BulletField* field = nullptr;
    bool split = false;
    float nearRadius = 0;
    int farLimit = 0;
    int farHeard = 0;
    bool dropped = false;
    int turnedAway = 0;
    std::mt19937 random;
    std::vector<Heard> heard;

    void Begin(std::uint32_t seed, int limit) {
        random.seed(seed);
        farLimit = limit, farHeard = 0, dropped = false;
        heard.clear();
    }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    BulletId AnyBullet() {
        return field->IdAt(static_cast<int>(random() % static_cast<std::uint32_t>(field->Count())));
    }
    void OnBulletNear(BulletId id, float d) override {
        const bool far = d * d > nearRadius * nearRadius;
        if (far && dropped) {
            ++turnedAway;
            return;
        }
        heard.push_back({'n', id, d});
        const std::uint32_t act = random() % 10;
        if (act == 0) {
            field->Remove(id);
        } else if (act <= 3 && field->Count() > 1) {
            field->Remove(AnyBullet());
        } else if (act <= 6) {
            field->SetPose(AnyBullet(), {Uniform(-3, 3), Uniform(-3, 3)}, 0);
        } else if (act == 7) {
            const BulletId added = field->Add({Uniform(-3, 3), Uniform(-3, 3)}, 0);
            field->Launch(added, Straight(Uniform(0, 360), Uniform(0.5f, 3)));
            field->SetHalfField(added, {2.5f, 2.5f});
        }
        if (far && ++farHeard == farLimit) {
            dropped = true;
            if (split) field->DropFarReports();
        }
    }
    void OnBulletLeft(BulletId id) override {
        heard.push_back({'l', id, 0});
        field->Remove(id);
    }
};

TEST(BulletFieldFarProbe, ReportsMatchOneWideProbeWhateverTheListenerChanges) {
    constexpr int BULLETS = 300;
    constexpr float NEAR = 0.6f, FAR = 2.2f;
    BulletField wide, split;
    Churner wideEvents, splitEvents;
    wideEvents.field = &wide, splitEvents.field = &split;
    splitEvents.split = true;
    wideEvents.nearRadius = splitEvents.nearRadius = NEAR;
    wide.SetEvents(&wideEvents), split.SetEvents(&splitEvents);
    for (BulletField* field : {&wide, &split}) field->Reserve(4 * BULLETS);
    for (Churner* events : {&wideEvents, &splitEvents}) events->heard.reserve(4 * BULLETS);
    std::mt19937 setUp(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(setUp); };
    auto topUp = [&] {
        while (wide.Count() < BULLETS) {
            const Vector2 at{uniform(-3, 3), uniform(-3, 3)};
            const BulletMotion m = Straight(uniform(0, 360), uniform(0.5f, 3));
            for (BulletField* field : {&wide, &split}) {
                const BulletId id = field->Add(at, 0);
                field->SetHalfField(id, {2.5f, 2.5f});
                field->Launch(id, m);
            }
        }
    };
    int farHeard = 0, turnedAway = 0, leftHeard = 0;
    std::size_t allocations = 0;
    for (int step = 0; step < 200; ++step) {
        topUp();
        ASSERT_EQ(split.Count(), wide.Count());
        const Vector2 probe{uniform(-1, 1), uniform(-1, 1)};
        const int limit = std::array{1, 3, 12, 1 << 30}[static_cast<std::size_t>(step % 4)];
        wideEvents.Begin(static_cast<std::uint32_t>(step), limit);
        splitEvents.Begin(static_cast<std::uint32_t>(step), limit);
        wide.SetProbe(probe, FAR);
        split.SetProbe(probe, NEAR, FAR);
        wide.Step(FRAME);
        {
            qv::test::AllocationCounter counter;
            split.Step(FRAME);
            if (step >= 10) allocations += counter.Count();
        }
        ASSERT_EQ(splitEvents.heard, wideEvents.heard) << "step " << step;
        ASSERT_EQ(split.Count(), wide.Count()) << "step " << step;
        for (int i = 0; i < split.Count(); ++i) {
            ASSERT_EQ(split.IdAt(i), wide.IdAt(i)) << "step " << step << ", dense " << i;
            ASSERT_EQ(split.Position(split.IdAt(i)), wide.Position(wide.IdAt(i))) << "step " << step;
        }
        farHeard += splitEvents.farHeard;
        for (const Heard& h : splitEvents.heard) leftHeard += h.kind == 'l' ? 1 : 0;
        EXPECT_EQ(splitEvents.turnedAway, 0) << "the dropped far reports never reach the listener";
    }
    turnedAway = wideEvents.turnedAway;
    // The run went through what it is about: far reports heard and dropped, bullets leaving.
    EXPECT_GT(farHeard, 200);
    EXPECT_GT(turnedAway, 1000);
    EXPECT_GT(leftHeard, 100);
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
