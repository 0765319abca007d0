// Pattern kinds: the geometry of every kind's first volley in one table, and
// the emitter's timing over hand-stepped frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bullets/BulletPattern.h"
#include "engine/bullets/BulletPatternEmitter.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

using namespace qv;

namespace {

using K = BulletPatternKind;

// Sets just the kind and the count; a case then assigns the further fields its kind reads, and the
// rest keep the defaults of BulletPattern.
BulletPattern Make(K kind, int bulletNum) {
    BulletPattern p;
    p.kind = kind;
    p.bulletNum = bulletNum;
    return p;
}

// One volley, step by step.
std::vector<std::vector<BulletMotion>> Volley(const BulletPattern& p, float centre, std::uint64_t seed = 7) {
    // One stream serves all the steps of a volley, so the random kinds move on through it from
    // step to step. It is built anew from the seed on each call, which makes two calls with equal
    // arguments comparable.
    RandomStream random(seed);
    std::vector<std::vector<BulletMotion>> steps;
    for (int s = 0; s < p.StepCount(); ++s) {
        std::vector<BulletMotion> out;
        p.StepBullets(s, centre, random, out);
        // Checked for each step, so MaxBulletsPerStep has to be a true upper bound even for kinds
        // whose steps differ in size, such as Paint.
        EXPECT_LE(static_cast<int>(out.size()), p.MaxBulletsPerStep());
        steps.push_back(out);
    }
    return steps;
}

struct Spread {  // an angle drawn within [low, high]
    float low, high;
};

// A case fills either angles or bounds, never both: the test reads bounds only when angles is
// empty. The outer vector has one entry per step, the inner one an entry per bullet in the order
// StepBullets appends them.
struct GeometryCase {
    const char* name;
    BulletPattern pattern;
    // Exact angles per step, or (for the random kinds) the bounds of each.
    std::vector<std::vector<float>> angles;
    std::vector<std::vector<Spread>> bounds;
    int total;
    // When left empty, the test expects the pattern's own speed from every bullet, or for Random a
    // speed between speed and speed + randomSpeed.
    std::vector<float> speeds = {};  // per bullet in volley order, where the kind sets them
};

std::vector<GeometryCase> Cases() {
    std::vector<GeometryCase> c;
    // For Linear the bullet count is the number of steps, one bullet in each.
    c.push_back({"Linear", Make(K::Linear, 3), {{180}, {180}, {180}}, {}, 3});
    // For Circle the count is spent in a single step: 360 / 4 puts the bullets 90 apart, starting
    // at the centre. Angles wrap, so 360 is expected as 0 and 450 as 90.
    c.push_back({"Circle", Make(K::Circle, 4), {{180, 270, 0, 90}}, {}, 4});
    {
        // Twelve bullets stand 30 apart. The expected list starts at 0 rather than at the centre,
        // and since bullets are compared by index, that order is part of what is tested.
        BulletPattern p = Make(K::CircleHole, 12);
        p.holeSize = 90;  // 150, 180, 210 lie less than 45 from the gap's centre at 180
        c.push_back({"CircleHole", p, {{0, 30, 60, 90, 120, 240, 270, 300, 330}}, {}, 9});
        p.holeSize = 60;  // 150 and 210 lie exactly 30 away: kept
        c.push_back({"CircleHole, bullets on the gap's edge kept",
                     p,
                     {{0, 30, 60, 90, 120, 150, 210, 240, 270, 300, 330}},
                     {},
                     11});
    }
    c.push_back({"Homing", Make(K::Homing, 2), {{180}, {180}}, {}, 2});
    {
        // Here the count is the number of steps and wayNum the bullets in each. The fan is
        // symmetric about the centre: the first way is at 180 - 15 * (3 - 1) / 2 = 165. With four
        // ways it is 180 - 22.5 = 157.5, and no bullet flies along the centre itself.
        BulletPattern p = Make(K::NWay, 2);
        p.wayNum = 3;
        p.betweenAngle = 15;
        c.push_back({"NWay, odd", p, {{165, 180, 195}, {165, 180, 195}}, {}, 6});
        p.wayNum = 4;
        c.push_back(
            {"NWay, even", p, {{157.5f, 172.5f, 187.5f, 202.5f}, {157.5f, 172.5f, 187.5f, 202.5f}}, {}, 8});
    }
    {
        // Each step is overtakeSpeed faster than the one before, 2, 2.5, then 3, so later bullets
        // catch up with earlier ones on the same angles.
        BulletPattern p = Make(K::OverTakeNWay, 3);
        p.wayNum = 2;
        p.betweenAngle = 20;
        p.speed = 2;
        p.overtakeSpeed = 0.5f;
        c.push_back(
            {"OverTakeNWay", p, {{170, 190}, {170, 190}, {170, 190}}, {}, 6, {2, 2, 2.5f, 2.5f, 3, 3}});
    }
    {
        // The count of 0 plays no part: the rows of paint give the steps. Three columns 10 apart
        // lie at 170, 180 and 190; the bottom row has only the middle one, the top row the outer
        // two.
        BulletPattern p = Make(K::Paint, 0);
        p.paint = {"#.#", ".#."};
        p.betweenAngle = 10;
        c.push_back({"Paint, bottom row first", p, {{180}, {170, 190}}, {}, 3});
    }
    {
        // randomRange is the full width, so 60 means at most 30 to either side of 180.
        BulletPattern p = Make(K::Random, 3);
        p.randomRange = 60;
        p.speed = 3;
        p.randomSpeed = 1;
        c.push_back({"Random", p, {}, {{{150, 210}}, {{150, 210}}, {{150, 210}}}, 3});
    }
    {
        // The spiral turns first and the scatter is laid around it: step s is centred on 180 + 20
        // * s, give or take half of randomRange.
        BulletPattern p = Make(K::RandomSpiral, 3);
        p.spiralStep = 20;
        p.randomRange = 10;
        c.push_back({"RandomSpiral", p, {}, {{{175, 185}}, {{195, 205}}, {{215, 225}}}, 3});
    }
    {
        // Three arms divide the circle into 120s: 180, 300 and 420, which wraps to 60. The second
        // step turns all of them by 20, to 200, 320 and 80.
        BulletPattern p = Make(K::RandomMultiSpiral, 2);
        p.spiralCount = 3;
        p.spiralStep = 20;
        p.randomRange = 10;
        c.push_back({"RandomMultiSpiral",
                     p,
                     {},
                     {{{175, 185}, {295, 305}, {55, 65}}, {{195, 205}, {315, 325}, {75, 85}}},
                     6});
    }
    {
        // The fan's centre swings by sineAmplitude * sin(step * sineStep): 0 at step 0, 30 at step
        // 1 (sin 90 = 1), and back to 0 at step 2 (sin 180).
        BulletPattern p = Make(K::SineWaveNWay, 3);
        p.wayNum = 2;
        p.betweenAngle = 10;
        p.sineAmplitude = 30;
        p.sineStep = 90;
        c.push_back({"SineWaveNWay", p, {{175, 185}, {205, 215}, {175, 185}}, {}, 6});
    }
    {
        BulletPattern p = Make(K::Spiral, 4);
        p.spiralStep = 30;
        c.push_back({"Spiral", p, {{180}, {210}, {240}, {270}}, {}, 4});
    }
    {
        BulletPattern p = Make(K::MultiSpiral, 2);
        p.spiralCount = 2;
        p.spiralStep = 45;
        c.push_back({"MultiSpiral", p, {{180, 0}, {225, 45}}, {}, 4});
    }
    {
        // Arms are the outer order and ways the inner: both ways of the arm at 180 come first,
        // then those of the arm at 0, where 0 - 5 wraps to 355. The next step adds 90 to each.
        BulletPattern p = Make(K::MultiSpiralNWay, 2);
        p.spiralCount = 2;
        p.wayNum = 2;
        p.betweenAngle = 10;
        p.spiralStep = 90;
        c.push_back({"MultiSpiralNWay", p, {{175, 185, 355, 5}, {265, 275, 85, 95}}, {}, 8});
    }
    {
        BulletPattern p = Make(K::SpiralNWay, 2);
        p.wayNum = 3;
        p.betweenAngle = 10;
        p.spiralStep = 40;
        c.push_back({"SpiralNWay", p, {{170, 180, 190}, {210, 220, 230}}, {}, 6});
    }
    {
        // The middle way keeps the full speed and its neighbours lose spreadSpeed, 3 - 0.5 = 2.5.
        BulletPattern p = Make(K::SpreadNWay, 1);
        p.wayNum = 3;
        p.betweenAngle = 20;
        p.speed = 3;
        p.spreadSpeed = 0.5f;
        c.push_back({"SpreadNWay", p, {{160, 180, 200}}, {}, 3, {2.5f, 3, 2.5f}});
    }
    {
        BulletPattern p = Make(K::WavingNWay, 1);
        p.wayNum = 2;
        p.betweenAngle = 30;
        c.push_back({"WavingNWay", p, {{165, 195}}, {}, 2});
    }
    return c;
}

TEST(BulletPattern, EveryKindsFirstVolley) {
    std::vector<bool> covered(BULLET_PATTERN_KIND_COUNT, false);
    for (const GeometryCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        covered[static_cast<int>(c.pattern.kind)] = true;
        const auto steps = Volley(c.pattern, 180);
        const std::size_t expectedSteps = c.angles.empty() ? c.bounds.size() : c.angles.size();
        // Must stop the test on a mismatch, since the loops below index the expected tables by the
        // actual step and bullet.
        ASSERT_EQ(steps.size(), expectedSteps);
        int total = 0;
        std::vector<float> speeds;
        for (std::size_t s = 0; s < steps.size(); ++s) {
            SCOPED_TRACE(testing::Message() << "step " << s);
            const std::size_t count = c.angles.empty() ? c.bounds[s].size() : c.angles[s].size();
            ASSERT_EQ(steps[s].size(), count);
            for (std::size_t j = 0; j < count; ++j) {
                const BulletMotion& m = steps[s][j];
                if (c.angles.empty()) {
                    EXPECT_GE(m.angle, c.bounds[s][j].low);
                    EXPECT_LE(m.angle, c.bounds[s][j].high);
                } else {
                    // A plain difference, not one around the circle: 360 where 0 is expected would
                    // fail.
                    EXPECT_NEAR(m.angle, c.angles[s][j], 1e-3f) << "bullet " << j;
                }
                EXPECT_EQ(m.homing, c.pattern.kind == K::Homing);
                EXPECT_EQ(m.waving, c.pattern.kind == K::WavingNWay);
                speeds.push_back(m.speed);
                ++total;
            }
        }
        EXPECT_EQ(total, c.total);
        if (!c.speeds.empty()) {
            ASSERT_EQ(speeds.size(), c.speeds.size());
            for (std::size_t k = 0; k < speeds.size(); ++k) EXPECT_NEAR(speeds[k], c.speeds[k], 1e-5f);
        } else if (c.pattern.kind == K::Random) {
            for (float s : speeds) {
                EXPECT_GE(s, c.pattern.speed);
                EXPECT_LE(s, c.pattern.speed + c.pattern.randomSpeed);
            }
        } else {
            for (float s : speeds) EXPECT_FLOAT_EQ(s, c.pattern.speed);
        }
    }
    // A kind added to the enum without a row in Cases() fails here by name.
    for (int k = 0; k < BULLET_PATTERN_KIND_COUNT; ++k) {
        EXPECT_TRUE(covered[k]) << BulletPatternKindName(static_cast<K>(k)) << " has no case";
    }
}

TEST(BulletPattern, RandomKindsDrawFromTheStreamTheyAreGiven) {
    BulletPattern p = Make(K::Random, 8);
    const auto a = Volley(p, 180, 11), b = Volley(p, 180, 11), c = Volley(p, 180, 12);
    bool differs = false;
    for (std::size_t s = 0; s < a.size(); ++s) {
        EXPECT_FLOAT_EQ(a[s][0].angle, b[s][0].angle);
        // One differing step is enough, as two seeds may agree on a single draw.
        differs = differs || a[s][0].angle != c[s][0].angle;
    }
    EXPECT_TRUE(differs);
    // Homing and waving bullets carry their settings.
    BulletPattern h = Make(K::Homing, 1);
    h.homingRange = 25;
    EXPECT_FLOAT_EQ(Volley(h, 0)[0][0].homingRange, 25);
    BulletPattern w = Make(K::WavingNWay, 1);
    w.waveSpeed = 12;
    w.waveRange = 34;
    EXPECT_FLOAT_EQ(Volley(w, 0)[0][0].waveSpeed, 12);
    EXPECT_FLOAT_EQ(Volley(w, 0)[0][0].waveRange, 34);
}

TEST(BulletPattern, KindNamesRoundTrip) {
    for (int k = 0; k < BULLET_PATTERN_KIND_COUNT; ++k) {
        BulletPatternKind parsed{};
        ASSERT_TRUE(ParseBulletPatternKind(BulletPatternKindName(static_cast<K>(k)), parsed));
        EXPECT_EQ(static_cast<int>(parsed), k);
    }
    BulletPatternKind parsed{};
    // A near miss of a kind's name must be refused, not matched by its beginning.
    EXPECT_FALSE(ParseBulletPatternKind("Spirale", parsed));
}

// ---------------------------------------------------------------- the emitter

struct Emitted {
    int frame;
    BulletEmission e;
};

class RecordingEmitter : public BulletPatternEmitter {
public:
    std::vector<Emitted> log;

protected:
    // Logs instead of spawning anything, with the frame on which the emission happened, so tests
    // can check timing as well as content.
    void Emit(const BulletEmission& e) override { log.push_back({Time::FrameCount(), e}); }
};

// Fires its emitter from its own Update, ahead of the emitter in the Update order.
class Trigger : public Component {
public:
    Ref<RecordingEmitter> emitter;
    int fireAtFrame = -1;
    void Update() override {
        // The emitter must be set before the chosen frame comes, as it is dereferenced here.
        if (Time::FrameCount() == fireAtFrame) emitter->Fire(6, 9);
    }
};

constexpr float FRAME = 1.0f / 60.0f;

TEST(BulletPatternEmitter, StepsFireOnTheFramesOfTheTimeline) {
    World world;
    GameObject* go = world.CreateObject("Gun");
    // Added before the emitter so that it updates first. The emitter's own Update then still runs
    // in the frame of the Fire, and that frame's time must not count towards the delay, or step 1
    // would come at frame 8 instead of 9.
    auto* trigger = go->AddComponent<Trigger>();
    auto* shot = go->AddComponent<RecordingEmitter>();
    trigger->emitter = shot;
    trigger->fireAtFrame = 6;
    shot->pattern = Make(K::Spiral, 3);
    shot->pattern.stepDelay = 0.05f;
    shot->pattern.spiralStep = 30;
    for (int f = 0; f < 5; ++f) world.Step(FRAME);
    ASSERT_TRUE(shot->log.empty());

    world.Step(FRAME);  // frame 6: the trigger fires; step 0 at once
    ASSERT_EQ(shot->log.size(), 1u);
    EXPECT_EQ(shot->log[0].frame, 6);
    EXPECT_EQ(shot->log[0].e.order, 6);
    EXPECT_EQ(shot->log[0].e.damage, 9);
    // The refused call must also emit nothing, or the count of 3 below would be off.
    EXPECT_FALSE(shot->Fire(1, 1));  // a volley is running

    go->transform().SetPosition({1, 2, 0});  // later steps leave from where the emitter is
    for (int f = 7; f <= 12; ++f) world.Step(FRAME);
    ASSERT_EQ(shot->log.size(), 3u);
    EXPECT_EQ(shot->log[1].frame, 9);   // 0.05 s after frame 6
    EXPECT_EQ(shot->log[2].frame, 12);  // 0.10 s after frame 6
    EXPECT_NEAR(shot->log[1].e.motion.angle, 210, 1e-3f);
    EXPECT_NEAR(shot->log[2].e.motion.angle, 240, 1e-3f);
    EXPECT_EQ(shot->log[2].e.position, (Vector2{1, 2}));
    EXPECT_EQ(shot->log[2].e.step, 2);
    EXPECT_FALSE(shot->IsFiring());
    EXPECT_TRUE(shot->Fire(1, 1));  // the next volley may start
}

TEST(BulletPatternEmitter, ALongFrameCatchesUpAndAZeroDelayFiresAllAtOnce) {
    World world;
    auto* shot = world.CreateObject("Gun")->AddComponent<RecordingEmitter>();
    shot->pattern = Make(K::Linear, 4);
    shot->pattern.stepDelay = 0.1f;
    ASSERT_TRUE(shot->Fire(0, 1));
    // Fire emitted step 0 already. At 0.25 s the steps due at 0.1 and 0.2 both go out in this one
    // frame; the last, due at 0.3, waits for the next Step, which reaches 0.35.
    world.Step(0.25f);  // steps 1 and 2 are due
    EXPECT_EQ(shot->log.size(), 3u);
    world.Step(0.1f);
    EXPECT_EQ(shot->log.size(), 4u);

    shot->log.clear();
    shot->pattern.stepDelay = 0;
    ASSERT_TRUE(shot->Fire(0, 1));
    // No Step has run since Fire, so all four came from within the call, and the volley is over
    // when it returns.
    EXPECT_EQ(shot->log.size(), 4u);
    EXPECT_FALSE(shot->IsFiring());
}

TEST(BulletPatternEmitter, DeactivatingEndsTheVolley) {
    World world;
    GameObject* go = world.CreateObject("Gun");
    auto* shot = go->AddComponent<RecordingEmitter>();
    shot->pattern = Make(K::Linear, 5);
    shot->pattern.stepDelay = 0.1f;
    shot->Fire(0, 1);
    go->SetActive(false);
    go->SetActive(true);
    // A full second, well past 0.4 s when the last step would have been due. The single entry is
    // step 0, fired before the deactivation; activating again does not resume the rest.
    for (int f = 0; f < 60; ++f) world.Step(FRAME);
    EXPECT_EQ(shot->log.size(), 1u);
    EXPECT_FALSE(shot->IsFiring());
}

TEST(BulletPatternEmitter, AimedPatternsCentreOnTheTargetWhenTheVolleyStarts) {
    World world;
    GameObject* target = world.CreateObject("Ship");
    target->transform().SetPosition({-3, 0, 0});  // straight to the left: 90
    GameObject* gun = world.CreateObject("Gun");
    auto* shot = gun->AddComponent<RecordingEmitter>();
    shot->pattern = Make(K::NWay, 2);
    shot->pattern.wayNum = 3;
    shot->pattern.betweenAngle = 20;
    shot->pattern.stepDelay = 0.1f;
    shot->pattern.aim = true;
    shot->aimTarget = &target->transform();
    shot->Fire(0, 1);
    target->transform().SetPosition({0, -3, 0});  // the centre stays where the volley started
    // Ten frames are about 0.17 s, enough for the second step at 0.1 s. Re-aiming at the moved
    // target would pull that step's fan away from 90.
    for (int f = 0; f < 10; ++f) world.Step(FRAME);
    ASSERT_EQ(shot->log.size(), 6u);
    const float expected[] = {70, 90, 110, 70, 90, 110};
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(shot->log[k].e.motion.angle, expected[k], 1e-3f);

    // Without a target an aimed pattern keeps its own centre, turned with the emitter.
    shot->aimTarget = nullptr;
    shot->log.clear();
    // The emitter's rotation is added to the pattern's centre, 180 + 30 = 210, which the middle
    // bullet of the three takes.
    gun->transform().SetRotationZ(30);
    shot->pattern.centreAngle = 180;
    shot->Fire(0, 1);
    ASSERT_FALSE(shot->log.empty());
    EXPECT_NEAR(shot->log[1].e.motion.angle, 210, 1e-3f);
    EXPECT_FLOAT_EQ(shot->VolleyCentre(), 210);
}

}  // namespace
