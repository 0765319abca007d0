// The player ship's rules, stepped frame by frame: start hit points and the
// heal cap, the enemy-bullet test, burning marks, shield and bomb, weapons
// from items, the drag limits and the idle timer.
#include <cmath>

#include "game/battle/player/BGScroll.h"
#include "game/battle/player/TouchDetectMoveShip.h"
#include "tests/game/battle/player/PlayerTestKit.h"

using namespace quelvar;
using namespace quelvar::player_test;

namespace {

class PlayerShipTest : public PlayerBattle {};

TEST_F(PlayerShipTest, StartHitPointsCarryTheMedalBonusButHealsCapAtTheShipsOwn) {
    host->medalHP = 15;
    Phoenix* ship = MakeShip();
    ship->StartGame(1, nullptr);
    EXPECT_EQ(ship->hp, 172);  // 150 + trunc(22.5)
    EXPECT_EQ(ship->currentPoint, 0);
    // The heal does not add to 172. It brings the hit points down to the ship's own 150, so the
    // medal bonus is lost with the first heal.
    ship->OnGetHP(1);
    EXPECT_EQ(ship->hp, SHIP_HP);
}

TEST_F(PlayerShipTest, TheShipFliesInAndArmsItsDefaultWeapons) {
    Phoenix* ship = MakeShip();
    ship->StartGame(1, nullptr);
    EXPECT_FLOAT_EQ(ship->transform().Position().y, -10.24f);
    StepSeconds(1.0f);
    // Halfway through the arrival nothing is mounted yet. The weapons come between 1.0 s and 2.1
    // s, which is why FlyingShip steps 2.1 s before it hands over a ship.
    EXPECT_TRUE(ship->dicBullet.empty());
    StepSeconds(1.1f);
    EXPECT_NEAR(ship->transform().Position().y, -3.072f, 1e-4);
    // The ship's record lists weapons 1, 2 and 3, but its default list holds 1 alone.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GunA.SetUp"}));
    ASSERT_EQ(ship->dicBullet.count(1), 1u);
    // The weapon hangs on the ship itself, not on one of its mount points.
    EXPECT_EQ(ship->dicBullet[1]->transform().Parent(), &ship->transform());
}

TEST_F(PlayerShipTest, EnemyBulletsHitOnlyFromBelowWithinTheLimitAndTheMedalShieldSoftensThem) {
    struct Case {
        const char* what;
        qv::Vector2 offset;
        int damage;
        int medalShield;
        bool shield;
        bool bomb;
        int lost;
        bool returned;
    };
    const float limit = BattleHost::limitDamge;
    // A bullet hits when it is strictly below the hit point and no farther than the limit, so one
    // at equal height misses even at 0.1. Shield and bomb rows lose no hit points, yet the bullet
    // still goes back to its pool. A medal shield of 100 does not stop all damage: 3 of 7 get
    // through.
    const Case cases[] = {
        {"level with the hit point", {0.1f, 0}, 7, 0, false, false, 0, false},
        {"just below, within the limit", {0, -0.01f}, 7, 0, false, false, 7, true},
        {"below but beyond the limit", {0, -(limit + 0.05f)}, 7, 0, false, false, 0, false},
        {"medal shield 20", {0, -0.1f}, 7, 20, false, false, 6, true},
        {"medal shield 100", {0, -0.1f}, 7, 100, false, false, 3, true},
        {"under the shield", {0, -0.1f}, 7, 0, true, false, 0, true},
        {"inside the bomb and the hit radius", {0, -0.1f}, 7, 0, false, true, 0, true},
    };
    // The medal value is set before the ship is built, and a new ship is flown in for every row,
    // so that no damage, shield or bomb carries over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->medalShield = c.medalShield;
        Phoenix* ship = FlyingShip();
        if (c.shield) ship->ActiveShieldItem();
        if (c.bomb) ship->ActiveBombClear();
        const int before = ship->hp;
        EnemyBulletRef bullet = BulletAt(*ship, c.offset, c.damage);
        ASSERT_TRUE(bullet);
        // Called directly with the distance worked out here. No frame runs between placing the
        // bullet and testing it, so nothing else can move or take it first.
        ship->TestEnemyBullet(bullet, c.offset.Magnitude());
        EXPECT_EQ(before - ship->hp, c.lost);
        // The reference turns false once its bullet has gone back to the pool. The Despawn below
        // clears away the ones that missed.
        EXPECT_EQ(!bullet, c.returned);
        bullet.Despawn();
        world.DestroyImmediate(&ship->gameObject());
        Step();
    }
}

TEST_F(PlayerShipTest, BurningMarksFollowTheHitPointBands) {
    Phoenix* ship = FlyingShip();
    // Damage is passed as a negative number. The checks sit on the edges of the bands: 0.61 shows
    // no mark, exactly 0.6 brings the first one on mount 1, and exactly 0.3 adds the heavy one on
    // mount 2.
    ship->SetDamge(-59);  // 91 / 150 = 0.61
    EXPECT_FALSE(ship->effShipBurn1);
    ship->SetDamge(-1);  // 0.6
    ASSERT_TRUE(ship->effShipBurn1);
    EXPECT_EQ(ship->effShipBurn1->Parent(), ship->lsPosGun[1].Get());
    EXPECT_FALSE(ship->effShipBurn2);
    ship->SetDamge(-45);  // 0.3
    ASSERT_TRUE(ship->effShipBurn2);
    EXPECT_EQ(ship->effShipBurn2->Parent(), ship->lsPosGun[2].Get());
    ship->OnGetHP(30);  // 0.5: the heavy mark goes
    EXPECT_FALSE(ship->effShipBurn2);
    EXPECT_TRUE(ship->effShipBurn1);
    ship->OnGetHP(20);  // 0.63: both gone
    EXPECT_FALSE(ship->effShipBurn1);
    // Both marks are spawned from the "Burning" template, so a count of zero shows that the two of
    // them were returned and not just forgotten by the ship.
    EXPECT_EQ(effects->SpawnedCount("Burning"), 0);
}

TEST_F(PlayerShipTest, AShieldLastsTenSecondsAndANewOneRestartsTheFullTen) {
    Phoenix* ship = FlyingShip();
    ship->ActiveShieldItem();
    StepSeconds(5);
    ship->ActiveShieldItem();
    // This is 14.9 s after the first shield and 9.9 s after the second. If the first one's end
    // were still pending, it would have switched the shield off at 10 s.
    StepSeconds(9.9f);
    EXPECT_TRUE(ship->isActiveShield);
    ship->SetDamge(-10);
    EXPECT_EQ(ship->hp, SHIP_HP);
    // Now 10.1 s after the second shield. The glow is ended through its emission.
    StepSeconds(0.2f);
    EXPECT_FALSE(ship->isActiveShield);
    EXPECT_FALSE(ship->parShield->emission.enabled);
}

TEST_F(PlayerShipTest, TheBombGrowsTenStepsInOneSecond) {
    Phoenix* ship = FlyingShip();
    const float limit = BattleHost::limitDamge;
    ship->ActiveBombClear();
    EXPECT_TRUE(ship->isActiveBomb);
    EXPECT_TRUE(ship->parBomb->gameObject().ActiveSelf());
    // The first of the ten steps is taken inside ActiveBombClear, before any frame has run.
    EXPECT_NEAR(ship->disBomb, limit + 0.85f, 1e-5);
    StepSeconds(0.5f);
    // One step at the start and five more at 0.1 s apart make six: limit + 5.1.
    EXPECT_NEAR(ship->disBomb, limit + 6 * 0.85f, 1e-4);
    StepSeconds(0.55f);
    EXPECT_FALSE(ship->isActiveBomb);
    // The radius keeps its final value, limit + 8.5, after the bomb has ended, so isActiveBomb has
    // to be read along with it.
    EXPECT_NEAR(ship->disBomb, limit + 10 * 0.85f, 1e-4);
    EXPECT_FALSE(ship->parBomb->gameObject().ActiveSelf());
}

TEST_F(PlayerShipTest, ItemsRaiseRefireOrAddWeaponsByTheirTopLevel) {
    Phoenix* ship = FlyingShip();
    // Drops the GunA.SetUp noted during the arrival, so that only the effects of the items are
    // compared.
    Calls().clear();
    struct Case {
        int idBullet;
        std::vector<std::string> calls;
    };
    // The rows share one ship and their order matters: the second item 2 finds GunB mounted by the
    // first, and likewise for item 3. GunB counts as one-shot because its linemax is 0.
    const Case cases[] = {
        {1, {"GunA.InCreaseBullet"}},  // held, linemax 3
        {2, {"GunB.SetUp"}},           // not held: mounted
        {2, {"GunB.ReFire"}},          // held one-shot
        {3, {"GunC.SetUp"}},
        {3, {}},  // held, linemax 1: consumed, nothing else
    };
    for (const Case& c : cases) {
        Calls().clear();
        qv::GameObject* drop = items->Spawn("ItemBulletDrop", {2, 2, 0}, 0);
        ASSERT_NE(drop, nullptr);
        auto* item = drop->GetComponent<ItemBullet>();
        item->SetUp(c.idBullet);
        ship->OnGetItem(*item);
        EXPECT_EQ(Calls(), c.calls) << "item " << c.idBullet;
        EXPECT_FALSE(items->IsSpawned(drop)) << "the item goes back to its pool";
    }
    qv::GameObject* drop = items->Spawn("ItemBulletDrop", {2, 2, 0}, 0);
    auto* shieldItem = drop->GetComponent<ItemBullet>();
    // An id of -1 stands for the shield and not for a weapon record.
    shieldItem->SetUp(-1);
    ship->OnGetItem(*shieldItem);
    EXPECT_TRUE(ship->isActiveShield);
}

TEST_F(PlayerShipTest, FullWeaponsArmEveryWeaponAtItsTopLevel) {
    // Has to be set before the ship flies in, since the weapons are armed during the arrival.
    profile->isFullWeapon = true;
    Phoenix* ship = FlyingShip();
    // SetUp gives level 1, so GunA with linemax 3 is raised twice, while GunB (0) and GunC (1) are
    // not raised at all. GunD has a record but is not in the ship's list, hence three weapons and
    // not four.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GunA.SetUp", "GunA.InCreaseBullet", "GunA.InCreaseBullet",
                                                 "GunB.SetUp", "GunC.SetUp"}));
    EXPECT_EQ(ship->dicBullet.size(), 3u);
}

TEST_F(PlayerShipTest, DragsMoveTheShipOnlyOnceTheBattleRunsAndStayInTheField) {
    Phoenix* ship = MakeShip();
    ship->StartGame(1, nullptr);
    auto* drag = world.CreateObject("Touch")->AddComponent<TouchDetectMoveShip>();
    // No ship has been handed to the component yet; a drag at this point must do no harm.
    drag->OnDrag({100, 0});
    StepSeconds(2.1f);
    const qv::Vector3 start = ship->transform().Position();
    drag->SetUp(ship->transform());
    drag->OnDrag({100, 0});
    EXPECT_EQ(ship->transform().Position(), start) << "the battle does not run yet";
    BattleHost::isGameStart = true;
    drag->OnDrag({100, 50});
    // 100 pixels move the ship 1.1 units and 50 move it 0.55, which is 0.011 units a pixel on this
    // screen.
    EXPECT_NEAR(ship->transform().Position().x, start.x + 1.1f, 1e-4);
    EXPECT_NEAR(ship->transform().Position().y, start.y + 0.55f, 1e-4);
    // One such drag asks for 3.3 units to the right and 4.4 down, so fifty of them run far past
    // the edges. In limitX and limitY, x is the lower bound and y the upper one.
    for (int i = 0; i < 50; ++i) drag->OnDrag({300, -400});
    const qv::Vector3 p = ship->transform().Position();
    EXPECT_FLOAT_EQ(p.x, drag->limitX.y);
    EXPECT_FLOAT_EQ(p.y, drag->limitY.x);
    EXPECT_NEAR(drag->limitX.y, 0.6f * 7.68f, 1e-4) << "a ship with no picture keeps the whole width";
    EXPECT_EQ(host->limitX, drag->limitX);
}

TEST_F(PlayerShipTest, TheIdleTimerCountsStillPeriodsAndRestartsOnEveryMove) {
    Corsair* ship = FlyingShip<Corsair>();
    std::vector<std::pair<int, int>> events;  // (index, frame)
    // The frame number is kept with the index so that the spacing of the events can be checked
    // too.
    ship->OnMovePlayer.Subscribe([&](int index) { events.emplace_back(index, world.Time().frameCount); });
    ship->transform().SetPosition(ship->transform().Position() + qv::Vector3{0.1f, 0, 0});
    Step();
    const int moved = world.Time().frameCount;
    Step(60);  // a second still: 0.5 s periods counted in 0.02 s fixed steps
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], std::make_pair(0, moved));
    EXPECT_EQ(events[1], std::make_pair(0, moved + 1)) << "the first still frame raises 0 once more";
    EXPECT_EQ(events[2].first, 1);
    // The timer adds 0.02 s a frame, so a period ends after about 25 frames and not after the 30
    // that make 0.5 s here. The tolerance admits frames 25 and 26, and 50 and 51 for the second
    // period.
    EXPECT_NEAR(events[2].second - moved, 25.5, 0.6) << "0.5 s of 0.02 s steps, whatever the frame time";
    EXPECT_EQ(events[3].first, 2);
    EXPECT_NEAR(events[3].second - moved, 50.5, 0.6);

    // The two ship types without the timer have no event at all.
    static_assert(!std::is_base_of_v<IdleTimerShip, Phoenix> && !std::is_base_of_v<IdleTimerShip, Mirage>);
}

}  // namespace

namespace {

TEST_F(PlayerShipTest, SatellitesTakeABulletFirstAndItCanStillHitInTheSameFrame) {
    profile->isProtectedSat = true;
    Phoenix* ship = FlyingShip();
    std::vector<std::string> order;
    // Stands in for the satellites: it marks the bullet as held but does not return it, so the
    // ship's own hit test still finds it.
    ship->protectedSatComponent = [&](EnemyBulletRef bullet) {
        order.push_back("satellites");
        bullet->isCachedBySat = true;  // taken, but left in flight
    };
    const int before = ship->hp;
    EnemyBulletRef bullet = BulletAt(*ship, {0, -0.1f}, 5);
    ship->TestEnemyBullet(bullet, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"satellites"}));
    EXPECT_EQ(before - ship->hp, 5) << "within the hit distance and below the hit point it still hits";
    EXPECT_FALSE(bullet);

    EnemyBulletRef taken = BulletAt(*ship, {0, -1.0f}, 5);
    // Marked by hand before the call, so the callback must not run and the list keeps its single
    // entry.
    taken->isCachedBySat = true;
    ship->TestEnemyBullet(taken, 1.0f);
    EXPECT_EQ(order.size(), 1u) << "a bullet the satellites hold is not handed over again";
    taken.Despawn();
}

TEST_F(PlayerShipTest, TheBackgroundScrollsAtTheSharedSpeedAndJumpsBackBeforeMoving) {
    qv::GameObject* backdrop = world.CreateObject("Background");
    backdrop->transform().SetPosition({0, 2, 0});
    auto* scroll = backdrop->AddComponent<BGScroll>();
    // Lets the scroller run a frame before the starting height is read.
    Step();
    EXPECT_FLOAT_EQ(host->bgScrollSpeed(), 1);
    const float y0 = backdrop->transform().Position().y;
    StepSeconds(1);
    EXPECT_NEAR(backdrop->transform().Position().y, y0 - 1, 0.03f) << "one world unit a second on a 768-wide screen";
    host->SetbgScrollSpeed(10);
    // Just 0.01 past the limit, so the next frame has to jump back. At speed 10 a frame moves 10 /
    // 60 = 0.167; moving first and jumping afterwards would leave the backdrop exactly at
    // ogrinPosY.
    backdrop->transform().SetPosition({0, scroll->limit - 0.01f, 0});
    Step();
    EXPECT_NEAR(backdrop->transform().Position().y, scroll->ogrinPosY - 10.0f / 60.0f, 1e-3)
        << "back to the start first, then that frame's move";
}

}  // namespace
