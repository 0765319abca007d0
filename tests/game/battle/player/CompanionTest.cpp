// The escort ship and the protecting satellites: the escort's hops within the
// drag limits, its stream's fixed damage, no enemy bullet ever touching it;
// the satellites' orbit, their order when bullets are handed over, and a
// zapped bullet returned exactly once. Stepped frame by frame, fixed seed.
#include <cmath>
#include <map>

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tween.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/player/ConvoyShip.h"
#include "game/battle/player/ProtectedSat.h"
#include "tests/game/battle/player/PlayerTestKit.h"

using namespace quelvar;
using namespace quelvar::player_test;

namespace {

constexpr int ENEMY_LAYER = 9;

class CompanionTest : public PlayerBattle {
protected:
    void SetUp() override {
        PlayerBattle::SetUp();
        qv::Resources::RegisterTemplate("Player/Ship/ConvoyShip", [](qv::World& w, qv::Transform* parent) {
            qv::World::BuildScope scope(w);
            qv::GameObject* root = w.CreateObject("ConvoyShip", parent);
            auto* convoy = root->AddComponent<ConvoyShip>();
            qv::GameObject* gun = w.CreateObject("Gun", &root->transform());
            auto* stream = gun->AddComponent<qv::ParticleSystem>();
            stream->startSpeed = 10;
            stream->startSize = 0.2f;
            stream->startLifetime = 1;
            stream->emission.rateOverTime = 20;
            stream->shape.angle = 0;
            stream->simulationSpace = qv::ParticleSpace::World;
            stream->collision.enabled = true;
            stream->collision.layerMask = 1u << ENEMY_LAYER;
            gun->AddComponent<PaticleBulletConvoy>();
            convoy->parGun = gun;
            return root;
        });
        qv::Resources::RegisterTemplate("Player/Ship/ProtectedSat", [](qv::World& w, qv::Transform* parent) {
            qv::World::BuildScope scope(w);
            qv::GameObject* root = w.CreateObject("ProtectedSat", parent);
            auto* holder = root->AddComponent<ProtectedSat>();
            for (int i = 0; i < 3; ++i) {
                qv::GameObject* sat = w.CreateObject("Satellite" + std::to_string(i), &root->transform());
                sat->transform().SetLocalPosition({0.4f * static_cast<float>(i - 1), 0.3f, 0});
                auto* zap = sat->AddComponent<BulletProtectedSat>();
                zap->lineRenderer = sat->AddComponent<qv::LineRenderer>();
                holder->bulletSats.push_back(zap);
            }
            return root;
        });
        bullets->onReturn = [this](EnemyBulletRef b) { ++returns[b.Id().slot]; };
    }

    // A battle with the chosen companions, armed: they exist from here on.
    void Start(bool convoy, bool sats) {
        profile->isConvoyShip = convoy;
        profile->isProtectedSat = sats;
        ship = FlyingShip();
        // The drag's limits, as TouchDetectMoveShip sets them.
        host->limitX = {-2, 2};
        host->limitY = {-4, 1};
    }
    ConvoyShip* Escort() const {
        qv::GameObject* o = ship->convoyShip_.Get();
        return o != nullptr ? o->GetComponent<ConvoyShip>() : nullptr;
    }
    ProtectedSat* Holder() const {
        qv::GameObject* o = ship->protectedSat_.Get();
        return o != nullptr ? o->GetComponent<ProtectedSat>() : nullptr;
    }
    // A bullet somewhere off the ship's hit distance, still in the field.
    EnemyBulletRef LooseBullet(qv::Vector2 at) {
        EnemyBulletRef b = bullets->Spawn("EnemyBullet", {at.x, at.y, 0}, 0);
        if (b) b->damge = 5;
        return b;
    }

    // Loose bullets side by side above the ship, one a unit apart from x = -3.
    std::vector<EnemyBulletRef> LooseBulletsInARow(int count) {
        std::vector<EnemyBulletRef> row;
        for (int i = 0; i < count; ++i) row.push_back(LooseBullet({-3.0f + static_cast<float>(i), 3}));
        return row;
    }

    BasePlayer* ship = nullptr;
    std::map<std::uint32_t, int> returns;  // bullet slot -> returns seen
};

TEST_F(CompanionTest, TheEscortHopsEveryTwoSecondsAndStaysWithinTheDragLimits) {
    Start(true, false);
    ConvoyShip* escort = Escort();
    ASSERT_NE(escort, nullptr) << "made when the waves start";
    EXPECT_FLOAT_EQ(escort->transform().Position().y, -0.01f * 1024) << "from below the field";
    StepSeconds(3.05f);
    EXPECT_EQ(escort->Hops(), 1) << "the first flight took 1 s of delay and 2 s of flight";
    // The first hop starts from the unclamped first target: check from the end of it.
    StepSeconds(2);
    int outside = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        // The ship wanders, so the drawn points often fall outside the limits.
        ship->transform().SetPosition({3.5f * std::sin(static_cast<float>(frame) / 50.0f), -3, 0});
        Step();
        const qv::Vector3 p = escort->transform().Position();
        if (p.x < -2 - 1e-4f || p.x > 2 + 1e-4f || p.y < -4 - 1e-4f || p.y > 1 + 1e-4f) ++outside;
    }
    EXPECT_EQ(outside, 0);
    EXPECT_NEAR(escort->Hops(), 1 + 1 + 10, 1) << "one hop every 2 s";
}

TEST_F(CompanionTest, TheEscortsStreamCostsFiftyAStrikeWhateverTheMedals) {
    // With a medal attack of 1 a medal-scaled strike would cost 50 + ceil(2500 / 200) = 63.
    host->medalATK = 1;
    Start(true, false);
    ConvoyShip* escort = Escort();
    ASSERT_NE(escort, nullptr);
    StepSeconds(3.1f);  // in place; the stream runs from the first hop
    qv::Tween::Cancel(&escort->gameObject());
    const qv::Vector3 at = escort->transform().Position();
    qv::GameObject* target = world.CreateObject("Gun");
    target->SetTag("EnemyGun");
    target->SetLayer(ENEMY_LAYER);
    target->transform().SetPosition({at.x, at.y + 3, 0});
    target->AddComponent<qv::CircleCollider2D>()->SetRadius(0.5f);
    auto* gun = target->AddComponent<EnemyGun>();
    gun->isStart = true;
    gun->SetHP(1 << 20);
    StepSeconds(2);
    const int lost = (1 << 20) - gun->HP();
    EXPECT_GT(lost, 0) << "the stream strikes";
    EXPECT_EQ(lost % 50, 0) << lost;
    EXPECT_LT(lost, 50 * 50) << "fewer than 50 strikes in 2 s at 20 particles a second";
}

TEST_F(CompanionTest, EnemyBulletsFlyThroughTheEscort) {
    Start(true, false);
    ConvoyShip* escort = Escort();
    ASSERT_NE(escort, nullptr);
    StepSeconds(3.1f);
    qv::Tween::Cancel(&escort->gameObject());
    // Put the escort where a bullet sits, far from the ship's own hit point.
    ship->transform().SetPosition({-2, -4, 0});
    escort->transform().SetPosition({2, 2, 0});
    EnemyBulletRef through = LooseBullet({2, 2});
    const int hp = ship->hp;
    Step(30);
    EXPECT_TRUE(static_cast<bool>(through)) << "nothing takes a bullet on the escort";
    EXPECT_EQ(ship->hp, hp);
    EXPECT_NE(Escort(), nullptr);
}

TEST_F(CompanionTest, TheFirstOrbitStepRecentresThenTheHolderCirclesEveryTwoPointFourSeconds) {
    Start(false, true);
    ProtectedSat* holder = Holder();
    ASSERT_NE(holder, nullptr);
    ship->transform().SetPosition({1.5f, -3, 0});
    StepSeconds(1.05f);
    EXPECT_EQ(holder->Steps(), 1);
    EXPECT_EQ(holder->Recentres(), 1) << "the centre starts at the origin, far from the ship";
    EXPECT_EQ(holder->tempPosition, (qv::Vector3{1.5f, -3, 0}));
    StepSeconds(0.45f);  // the re-centring step (0.5 s) is over
    const int circling = holder->Steps();
    StepSeconds(2.4f);
    EXPECT_NEAR(holder->Steps(), circling + 24, 1) << "0.1 s a step while the ship stays";
    EXPECT_EQ(holder->Recentres(), 1);
    const qv::Vector3 p = holder->transform().Position();
    EXPECT_NEAR(std::hypot(p.x - 1.5f, p.y + 3), 1.3f, 0.05f) << "on the circle of minRadius";
    ship->transform().SetPosition({-1.5f, -3, 0});
    ASSERT_TRUE(runtime.RunUntil([&] { return holder->Recentres() == 2; }, 12))
        << "moved further than minRadius: the next step re-centres";
    const int steps = holder->Steps();
    StepSeconds(0.45f);
    EXPECT_EQ(holder->Steps(), steps) << "a re-centring step lasts 0.5 s";
    StepSeconds(0.1f);
    EXPECT_EQ(holder->Steps(), steps + 1);
}

TEST_F(CompanionTest, PointOnCircleWalksTheCircleInDegrees) {
    struct Case {
        float angle, x, y;
    };
    for (const Case c : {Case{0, 3, 1}, Case{90, 1, 3}, Case{180, -1, 1}, Case{360, 3, 1}, Case{375, 1 + 2 * 0.9659258f, 1 + 2 * 0.2588190f}}) {
        SCOPED_TRACE(c.angle);
        const qv::Vector3 p = ProtectedSat::PointOnCircle(1, 1, 2, c.angle);
        EXPECT_NEAR(p.x, c.x, 1e-5f);
        EXPECT_NEAR(p.y, c.y, 1e-5f);
        EXPECT_EQ(p.z, 0);
    }
}

TEST_F(CompanionTest, BulletsGoToTheFirstFreeSatelliteAndAFourthWaitsUntilOneIsFree) {
    Start(false, true);
    ProtectedSat* holder = Holder();
    ASSERT_NE(holder, nullptr);
    std::vector<EnemyBulletRef> caught = LooseBulletsInARow(4);
    for (const EnemyBulletRef& b : caught) holder->DetroyEnemyBullet(b);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(holder->bulletSats[i]->isActive);
        EXPECT_EQ(holder->bulletSats[i]->Zapping(), caught[i]) << "satellite " << i << " in array order";
        EXPECT_TRUE(caught[i]->isCachedBySat);
        EXPECT_TRUE(holder->bulletSats[i]->lineRenderer->Enabled()) << "the beam shows";
    }
    EXPECT_FALSE(caught[3]->isCachedBySat) << "every satellite busy: the fourth is ignored";
    Step(5);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(static_cast<bool>(caught[i])) << "zapping for six ticks";
    Step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(static_cast<bool>(caught[i])) << "returned at the end of the zap";
        EXPECT_FALSE(holder->bulletSats[i]->isActive);
        EXPECT_FALSE(holder->bulletSats[i]->lineRenderer->Enabled());
    }
    ASSERT_TRUE(static_cast<bool>(caught[3]));
    holder->DetroyEnemyBullet(caught[3]);
    EXPECT_EQ(holder->bulletSats[0]->Zapping(), caught[3]) << "offered again, it goes to the first free one";
}

TEST_F(CompanionTest, ASatelliteFreedWithinTheFrameTakesTheNextBulletOfferedInIt) {
    Start(false, true);
    ProtectedSat* holder = Holder();
    ASSERT_NE(holder, nullptr);
    std::vector<EnemyBulletRef> caught = LooseBulletsInARow(5);
    for (int i = 0; i < 4; ++i) holder->DetroyEnemyBullet(caught[i]);
    EXPECT_FALSE(caught[3]->isCachedBySat) << "every satellite busy";
    // The second satellite is switched off and on again between two offers of the same frame.
    holder->bulletSats[1]->gameObject().SetActive(false);
    holder->bulletSats[1]->gameObject().SetActive(true);
    EXPECT_FALSE(caught[1]->isCachedBySat) << "its zap ended with it";
    holder->DetroyEnemyBullet(caught[4]);
    EXPECT_EQ(holder->bulletSats[1]->Zapping(), caught[4]);
    EXPECT_TRUE(caught[4]->isCachedBySat);
}

TEST_F(CompanionTest, ABulletTakenByTheBombDuringItsZapIsReturnedOnce) {
    Start(false, true);
    ProtectedSat* holder = Holder();
    ASSERT_NE(holder, nullptr);
    EnemyBulletRef bullet = LooseBullet({0, 3});
    const std::uint32_t slot = bullet.Id().slot;
    holder->DetroyEnemyBullet(bullet);
    Step(2);
    ASSERT_TRUE(bullet.Despawn()) << "the bomb takes it first";
    // The slot is taken again at once by a new bullet, which the satellite must leave alone.
    EnemyBulletRef next = LooseBullet({0, 3});
    ASSERT_EQ(next.Id().slot, slot);
    Step();
    EXPECT_FALSE(holder->bulletSats[0]->isActive) << "the zap ends early";
    Step(10);
    EXPECT_TRUE(static_cast<bool>(next)) << "the slot's new bullet flies on";
    EXPECT_EQ(returns[slot], 1) << "one return: the bomb's";
}

TEST_F(CompanionTest, TheShipsBulletTestHandsNearBulletsToTheSatellitesOnce) {
    Start(false, true);
    ProtectedSat* holder = Holder();
    ASSERT_NE(holder, nullptr);
    // Above the hit point, inside disProtectedSat but outside the hit distance.
    EnemyBulletRef near = BulletAt(*ship, {0, 1.0f}, 5);
    EnemyBulletRef far = BulletAt(*ship, {0, 2.5f}, 5);
    // Launched standing still: only bullets in flight run the ship's test.
    for (const EnemyBulletRef& b : {near, far}) bullets->Launch(b.Id(), qv::BulletMotion{}, 5);
    Step();
    EXPECT_TRUE(holder->bulletSats[0]->isActive);
    EXPECT_EQ(holder->bulletSats[0]->Zapping(), near);
    EXPECT_FALSE(holder->bulletSats[1]->isActive) << "a marked bullet is not offered again";
    EXPECT_FALSE(far->isCachedBySat) << "beyond disProtectedSat";
    Step(6);
    EXPECT_FALSE(static_cast<bool>(near));
    EXPECT_TRUE(static_cast<bool>(far));
    EXPECT_EQ(ship->hp, SHIP_HP);
}

// While every satellite is busy the ship's probe reaches only as far as the
// hit distance; the catch must still take a waiting bullet in the first frame
// after a satellite comes free, as it would if the probe had stayed wide.
TEST_F(CompanionTest, TheCatchWidensTheProbeOnlyWhileASatelliteIsFreeAndMissesNoBullet) {
    Start(false, true);
    ProtectedSat* holder = Holder();
    ASSERT_NE(holder, nullptr);
    ASSERT_GT(ship->disProtectedSat, BattleHost::limitDamge);
    EXPECT_FLOAT_EQ(ship->BulletTestRadius(), ship->disProtectedSat * (1 + 1e-5f)) << "all free";
    const std::vector<EnemyBulletRef> busy = LooseBulletsInARow(3);
    for (const EnemyBulletRef& b : busy) holder->DetroyEnemyBullet(b);
    EXPECT_FLOAT_EQ(ship->BulletTestRadius(), BattleHost::limitDamge * (1 + 1e-5f)) << "all busy";
    // In the catch's ring, outside the hit distance, standing still in flight.
    EnemyBulletRef waiting = BulletAt(*ship, {0, 0.5f * (BattleHost::limitDamge + ship->disProtectedSat)}, 5);
    bullets->Launch(waiting.Id(), qv::BulletMotion{}, 5);
    int frames = 0;
    while (holder->bulletSats[0]->isActive && frames < 20) {
        EXPECT_FALSE(waiting->isCachedBySat) << "frame " << frames << ": no satellite free";
        Step();
        ++frames;
    }
    ASSERT_FALSE(holder->bulletSats[0]->isActive) << "the zap ended";
    EXPECT_FLOAT_EQ(ship->BulletTestRadius(), ship->disProtectedSat * (1 + 1e-5f)) << "free again";
    Step();
    EXPECT_EQ(holder->bulletSats[0]->Zapping(), waiting) << "taken in the first frame after";
    EXPECT_TRUE(waiting->isCachedBySat);
    EXPECT_EQ(ship->hp, SHIP_HP);
}

// Once the last free satellite has taken a bullet, the rest of that frame's
// bullets beyond the hit distance are not offered to the ship's test at all;
// the one left over is taken in the first frame after a satellite is free.
TEST_F(CompanionTest, AfterTheLastFreeSatelliteTakesABulletFarBulletsWaitForTheNextFrame) {
    Start(false, true);
    ProtectedSat* holder = Holder();
    ASSERT_NE(holder, nullptr);
    for (const EnemyBulletRef& b : LooseBulletsInARow(2)) holder->DetroyEnemyBullet(b);
    ASSERT_FALSE(holder->bulletSats[2]->isActive) << "one satellite left free";
    const float ring = 0.5f * (BattleHost::limitDamge + ship->disProtectedSat);
    std::vector<EnemyBulletRef> near;
    for (const float x : {-0.2f, 0.2f}) {
        near.push_back(BulletAt(*ship, {x, ring}, 5));
        bullets->Launch(near.back().Id(), qv::BulletMotion{}, 5);
    }
    int offers = 0;
    auto shipsTest = bullets->shipTest.hitTest;
    bullets->shipTest.hitTest = [&](EnemyBulletRef b, float d) {
        ++offers;
        shipsTest(b, d);
    };
    Step();
    EXPECT_EQ(offers, 1) << "the second is not offered once every satellite is busy";
    ASSERT_TRUE(holder->bulletSats[2]->isActive);
    const EnemyBulletRef taken = holder->bulletSats[2]->Zapping();
    const EnemyBulletRef left = taken == near[0] ? near[1] : near[0];
    EXPECT_TRUE(taken == near[0] || taken == near[1]);
    EXPECT_FALSE(left->isCachedBySat);
    int frames = 0;
    while (holder->bulletSats[0]->isActive && frames < 20) {
        Step();
        ++frames;
    }
    Step();
    EXPECT_EQ(holder->bulletSats[0]->Zapping(), left) << "taken by the first satellite free again";
    EXPECT_EQ(ship->hp, SHIP_HP);
}

}  // namespace
