// The line and spread guns: volley geometry, levels per controller, the
// Trinity periods, the one-shot burst, the bullet pool's recycling, bullets
// that hit enemy guns and ships but pass through anything else, and the
// flight of all of them together (one mesh, frozen by a pause).
#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/battle/enemy/EnemyController.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/player/BulletLine.h"
#include "game/battle/player/LineControllers.h"
#include "tests/game/battle/player/PlayerTestKit.h"

using namespace quelvar;
using namespace quelvar::player_test;

namespace {

constexpr float PI = 3.14159265f;

// Puts the Controller on the weapon's root and the Form on a child, joined by bulletLineForm. The
// tests depend on that link: they reach the firing code through the controller they get back from
// Arm.
template <typename Controller, typename Form>
void RegisterLineWeapon(const std::string& name) {
    // The name is captured by value because the lambda is kept and run after this call has
    // returned. The callers pass literals, so a captured reference would point at a temporary
    // string that is gone by then.
    qv::Resources::RegisterTemplate("Player/Gun/" + name, [name](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject(name, parent);
        auto* controller = root->AddComponent<Controller>();
        controller->bulletLineForm = w.CreateObject("Form", &root->transform())->template AddComponent<Form>();
        return root;
    });
}

class LineGunTest : public PlayerBattle {
protected:
    void SetUp() override {
        PlayerBattle::SetUp();
        // This prefab has a collider but leaves bulletSpriteRenderer unset. Tests that look at
        // drawing use the Bolt prefab from ArmBolts instead.
        qv::Resources::RegisterTemplate("Player/Bullet/Line", [](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("Line", parent);
            root->AddComponent<qv::CircleCollider2D>()->SetRadius(0.1f);
            root->AddComponent<BulletLine>();
            return root;
        });
        RegisterLineWeapon<BulletLineController, BulletlineForm_1>("Twin");
        RegisterLineWeapon<BulletLineController, BulletlineForm_3>("Single");
        RegisterLineWeapon<BulletLineTrinity_2, BulletTrinityLineForm_2>("Trinity");
        RegisterLineWeapon<BulletLineRandom_3, BulletLineFormRandom_3>("Burst");
        // The last argument caps the level. Twin starts at 2 bullets, so a cap of 4 leaves two
        // useful raises, while Burst's 0 leaves none and it counts as full from set-up. The ids
        // are the keys used later in dicBullet and dicBulletFull.
        weaponTable->records = {Line(1, "Twin", 4), Line(2, "Single", 3), Line(3, "Trinity", 4), Line(4, "Burst", 0)};
        ship = FlyingShip();
        ship->transform().SetPosition({0, -3, 0});
        Step();
        // Calls made while setting up are dropped, so that a test starts from an empty record.
        Calls().clear();
    }
    static PlayerBulletConfigRecord Line(int id, std::string name, int linemax) {
        PlayerBulletConfigRecord r = Weapon(id, std::move(name), linemax);
        // Has to match the last part of the template name "Player/Bullet/Line" and the prefab name
        // Flying asks the pool for. The damage of 12 is what turns a target's 100 HP into the 88
        // expected below.
        r.prefab = "Line";
        r.damage = 12;
        return r;
    }
    // Takes the same path as a pick-up by id: the table record goes to GetWeapon, and the weapon
    // is then read back from dicBullet under that id. The record is dereferenced at once, so the
    // id must already be in weaponTable.
    BaseBulletPlayer* Arm(int id) {
        ship->GetWeapon(*weaponTable->GetRecord(id));
        return ship->dicBullet[id].Get();
    }
    // The pool carries the weapon's name and the prefab name selects within it. A weapon that has
    // no pool yet gives the same empty list as one with nothing in flight.
    std::vector<BulletLine*> Flying(const std::string& weapon) {
        std::vector<BulletLine*> out;
        if (qv::SpawnPool* pool = qv::PoolManager::Of(world).Find(weapon)) {
            for (qv::GameObject* go : pool->SpawnedInstances("Line")) out.push_back(go->GetComponent<BulletLine>());
        }
        return out;
    }
    // Weapon 5, "TwinBolt": two bullets a volley of a drawn bolt (8 x 16 px of
    // its own sheet, sorting order 2 on "bullet"), fired by hand.
    BulletLineController* ArmBolts() {
        sheet = qv::Textures::Create("line-gun-test-sheet", qv::Image(32, 32));
        // The sprite is searched by name before it is created because two tests call this helper,
        // and the second may run in a process where the first has already registered it.
        const qv::Sprite* bolt = qv::Sprites::Find("line-gun-test-bolt");
        if (bolt == nullptr) bolt = qv::Sprites::CreateAtlas("line-gun-test-sheet", sheet).Add("line-gun-test-bolt", {0, 0, 8, 16});
        qv::Resources::RegisterTemplate("Player/Bullet/Bolt", [bolt](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("Bolt", parent);
            auto* bullet = root->AddComponent<BulletLine>();
            auto* picture = root->AddComponent<qv::SpriteRenderer>();
            picture->SetSprite(bolt);
            picture->SetSortingLayerName("bullet");
            picture->SetSortingOrder(2);
            bullet->bulletSpriteRenderer = picture;
            return root;
        });
        RegisterLineWeapon<BulletLineController, BulletlineForm_1>("TwinBolt");
        // The record must be in the table before Arm(5) looks it up. Line fills in the prefab
        // "Line", so it is replaced by "Bolt", and that is why these bullets are listed by
        // FlyingBolts and not by Flying.
        PlayerBulletConfigRecord record = Line(5, "TwinBolt", 4);
        record.prefab = "Bolt";
        weaponTable->records.push_back(record);
        auto* weapon = dynamic_cast<BulletLineController*>(Arm(5));
        // With automatic fire off, the bullets in flight come from the ShootGuns calls of the test
        // alone, so exact counts such as 4 or 6 can be expected.
        if (weapon != nullptr) weapon->bulletLineForm->autoFire = false;
        return weapon;
    }
    std::vector<BulletLine*> FlyingBolts() {
        std::vector<BulletLine*> out;
        if (qv::SpawnPool* pool = qv::PoolManager::Of(world).Find("TwinBolt")) {
            for (qv::GameObject* go : pool->SpawnedInstances("Bolt")) out.push_back(go->GetComponent<BulletLine>());
        }
        return out;
    }
    // The last frame's instances drawn from the bolts' sheet.
    std::vector<qv::QuadInstance> BoltQuads() {
        // Reads the list of the last rendered frame, so a volley shows up here after a Step, not
        // straight after ShootGuns. The instances are copied out and stay usable when a later
        // frame is drawn.
        std::vector<qv::QuadInstance> out;
        const qv::DrawList& list = *world.System<qv::RenderSystem>().NullBackend().LastList();
        for (const qv::DrawItem& item : list.Items()) {
            if (item.texture != sheet) continue;
            for (const qv::QuadInstance& q : list.InstancesOf(item)) out.push_back(q);
        }
        return out;
    }
    Phoenix* ship = nullptr;
    // Stays 0 until ArmBolts creates the texture; the drawing tests then use it to tell the bolts
    // from everything else in the frame.
    qv::TextureId sheet = 0;
};

TEST_F(LineGunTest, VolleysFanOutFromTheGunPoint) {
    struct Case {
        int id;
        const char* weapon;
        int count;
        float spacing, spread;
    };
    for (const Case c : {Case{1, "Twin", 2, 0.8f, 0}, Case{2, "Single", 1, 0, 0}}) {
        SCOPED_TRACE(c.weapon);
        auto* weapon = dynamic_cast<BulletLineController*>(Arm(c.id));
        ASSERT_NE(weapon, nullptr);
        BulletLineForm* form = weapon->bulletLineForm.Get();
        // Automatic fire is off and no frame is stepped between the shot and the checks, so the
        // bullets are one volley and still stand at their starting points.
        form->autoFire = false;
        form->ShootGuns();
        std::vector<BulletLine*> bullets = Flying(c.weapon);
        ASSERT_EQ(static_cast<int>(bullets.size()), c.count);
        const qv::Vector3 gun = ship->lsPosGun[0]->Position();
        for (int i = 0; i < c.count; ++i) {
            // Offsets run from right to left. Twin has spacing 0.8 and 2 bullets: bullet 0 gets
            // 0.4 and bullet 1 gets 0.4 - 0.8 = -0.4. A single bullet takes the 0 branch, which
            // also avoids dividing by count - 1 = 0.
            const float o = c.count > 1 ? c.spacing / 2 - static_cast<float>(i) * c.spacing / (c.count - 1) : 0;
            // Angles are in radians and PI / 2 is straight up. Both cases have spread 0, so their
            // bullets fly parallel; a spread s over two bullets would give PI / 2 - s / 2 and PI /
            // 2 + s / 2.
            const float angle = PI / 2 + (c.count > 1 ? -c.spread / 2 + i * c.spread / (c.count - 1) : 0);
            EXPECT_NEAR(bullets[i]->bulletXPosition, gun.x + o, 1e-4) << "bullet " << i;
            EXPECT_NEAR(bullets[i]->bulletYPosition, gun.y, 1e-4);
            EXPECT_NEAR(bullets[i]->directionAngle, angle, 1e-5);
            EXPECT_FLOAT_EQ(bullets[i]->speed, 10);
            EXPECT_EQ(bullets[i]->damge, 12);
        }
    }
}

TEST_F(LineGunTest, ALineWeaponAddsABulletPerLevelUpToItsTopAndIsMarkedFull) {
    auto* weapon = dynamic_cast<BulletLineController*>(Arm(1));
    EXPECT_EQ(weapon->bulletLineForm->bulletCount, 2);
    std::vector<int> counts;
    std::vector<bool> full;
    for (int raise = 0; raise < 3; ++raise) {
        weapon->InCreaseBullet();
        counts.push_back(weapon->bulletLineForm->bulletCount);
        // Looks for the key instead of indexing, which in a standard map would add an entry. The
        // flag is expected on the raise that reaches 4, not on the one after it that changes
        // nothing.
        full.push_back(ship->dicBulletFull.count(1) > 0);
    }
    EXPECT_EQ(counts, (std::vector<int>{3, 4, 4}));
    EXPECT_EQ(full, (std::vector<bool>{false, true, true}));
}

TEST_F(LineGunTest, TrinityVolleysComeFasterWithEachLevel) {
    auto* weapon = dynamic_cast<BulletLineTrinity_2*>(Arm(3));
    ASSERT_NE(weapon, nullptr);
    // The list starts with the period before any raise, so index n is the period after n raises.
    // Each raise takes off 0.34, a fifth of the starting 1.7: 1.36, 1.02, 0.68. The cut does not
    // compound, which would give 1.088 after the second raise.
    std::vector<float> periods{weapon->bulletLineForm->weaponFireRate};
    for (int raise = 0; raise < 3; ++raise) {
        weapon->InCreaseBullet();
        periods.push_back(weapon->bulletLineForm->weaponFireRate);
    }
    EXPECT_NEAR(periods[0], 1.7f, 1e-5);
    EXPECT_NEAR(periods[1], 1.36f, 1e-5);
    EXPECT_NEAR(periods[2], 1.02f, 1e-5);
    EXPECT_NEAR(periods[3], 0.68f, 1e-5);
    EXPECT_TRUE(ship->dicBulletFull[3]);
}

TEST_F(LineGunTest, TheOneShotBurstFiresOnceAfterItsPeriodAndAgainOnEachItem) {
    Arm(4);
    // The two checks bracket the period: nothing at 1.45 s, the whole burst of ten at 1.55 s.
    StepSeconds(1.45f);
    EXPECT_TRUE(Flying("Burst").empty());
    StepSeconds(0.1f);
    EXPECT_EQ(Flying("Burst").size(), 10u);
    EXPECT_TRUE(ship->dicBulletFull[4]) << "nothing to raise: full at set-up";
    // Long enough for the ten bullets to leave and for a repeating gun to have fired again, so an
    // empty list shows that the burst was not repeated.
    StepSeconds(3);
    EXPECT_TRUE(Flying("Burst").empty()) << "silent after its burst";
    ship->dicBullet[4]->ReFire();
    // No frame is stepped after ReFire: the new burst comes at once and does not wait for the
    // period again.
    EXPECT_EQ(Flying("Burst").size(), 10u);
}

TEST_F(LineGunTest, TheBulletPoolRecyclesItsOldestBulletAtTheCap) {
    auto* weapon = dynamic_cast<BulletLineController*>(Arm(2));
    BulletLineForm* form = weapon->bulletLineForm.Get();
    form->autoFire = false;
    qv::SpawnPool* pool = qv::PoolManager::Of(world).Find("Single");
    // One shot a frame spaces the bullets out by age and fills the pool to its cap of 8, with none
    // of them gone yet.
    for (int i = 0; i < 8; ++i) {
        form->ShootGuns();
        Step();
    }
    EXPECT_EQ(pool->SpawnedCount("Line"), 8);
    // Relies on the pool listing its instances oldest first. The pointer stays good across the
    // next shot because the pool reuses the object.
    BulletLine* oldest = Flying("Single").front();
    const float highest = oldest->bulletYPosition;
    form->ShootGuns();
    EXPECT_EQ(pool->SpawnedCount("Line"), 8) << "never more than 2 x numberPreload";
    // The oldest bullet had climbed for eight frames, so a lower position can only come from a
    // restart.
    EXPECT_LT(oldest->bulletYPosition, highest) << "the oldest starts again from the gun point";
}

TEST_F(LineGunTest, BulletsDamageEnemyGunsAndPassThroughAnythingElse) {
    qv::GameObject* gunObject = world.CreateObject("Gun");
    gunObject->SetTag("EnemyGun");
    gunObject->transform().SetPosition({0, 1, 0});
    gunObject->AddComponent<qv::CircleCollider2D>()->SetRadius(0.3f);
    auto* gun = gunObject->AddComponent<EnemyGun>();
    gun->isStart = true;
    gun->SetHP(100);
    qv::GameObject* rock = world.CreateObject("Rock");
    rock->SetTag("Untagged");
    // The rock lies between the ship at y = -3 and the gun at y = 1. If it stopped the bullet, the
    // gun would keep its 100 HP.
    rock->transform().SetPosition({0, -1, 0});
    rock->AddComponent<qv::CircleCollider2D>()->SetRadius(0.3f);

    auto* weapon = dynamic_cast<BulletLineController*>(Arm(2));
    weapon->bulletLineForm->autoFire = false;
    weapon->bulletLineForm->ShootGuns();
    StepSeconds(1);
    EXPECT_EQ(gun->HP(), 88) << "one bullet of damage 12, which passed the rock first";
    EXPECT_TRUE(Flying("Single").empty());
}

TEST_F(LineGunTest, BulletsInFlightAreDrawnAsOneMeshNotAsASpriteEach) {
    auto* weapon = ArmBolts();
    ASSERT_NE(weapon, nullptr);
    weapon->bulletLineForm->ShootGuns();
    Step(10);
    weapon->bulletLineForm->ShootGuns();
    // This frame draws the second volley; without it the last list would hold the first volley's
    // two bullets and not four.
    Step();

    std::vector<BulletLine*> flying = FlyingBolts();
    ASSERT_EQ(flying.size(), 4u);
    for (BulletLine* bullet : flying) EXPECT_FALSE(bullet->bulletSpriteRenderer->Enabled()) << "the field draws it";
    const qv::DrawList& list = *world.System<qv::RenderSystem>().NullBackend().LastList();
    // These pointers lead into the last frame's list, so no frame may be stepped while they are in
    // use.
    std::vector<const qv::DrawItem*> meshes;
    for (const qv::DrawItem& item : list.Items()) {
        if (item.texture == sheet) meshes.push_back(&item);
    }
    ASSERT_EQ(meshes.size(), 1u) << "two volleys of one weapon, with the ship's own between them: one mesh";
    EXPECT_EQ(meshes[0]->kind, qv::DrawKind::QuadInstances);
    EXPECT_EQ(meshes[0]->count, 4u);
    EXPECT_EQ(meshes[0]->sortingLayer, qv::SortingLayers::IdOrDefault("bullet"));
    EXPECT_EQ(meshes[0]->order, 2);
    // Each bullet's quad sits around its own position.
    const auto quads = list.InstancesOf(*meshes[0]);
    for (BulletLine* bullet : flying) {
        bool found = false;
        for (std::size_t q = 0; q < quads.size() && !found; ++q) {
            qv::DrawVertex corners[4];
            list.InstanceVertices(quads[q], corners);
            const qv::Vector2 a = corners[0].position, c = corners[2].position;  // opposite corners
            // The midpoint of two opposite corners is the quad's centre however the quad is
            // turned: corners at (1, 2) and (3, 6) give (2, 4).
            found = std::abs((a.x + c.x) / 2 - bullet->bulletXPosition) < 1e-3f &&
                    std::abs((a.y + c.y) / 2 - bullet->bulletYPosition) < 1e-3f;
        }
        EXPECT_TRUE(found) << "a quad at " << bullet->bulletXPosition << ", " << bullet->bulletYPosition;
    }
}

TEST_F(LineGunTest, EachTintDrawsWithItsOwnLookAddedOnceWhateverTheVolleysInterleave) {
    auto* weapon = ArmBolts();
    ASSERT_NE(weapon, nullptr);
    const qv::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // Red comes back after blue to show that a look is found again, not added a second time. The
    // tint is set before the shot because bullets keep the colour they were fired with. The four
    // frames after each volley separate the volleys in height, which the matching by position
    // below needs.
    for (const qv::Color tint : {red, blue, red}) {
        weapon->bulletLineForm->bulletColour = tint;
        weapon->bulletLineForm->ShootGuns();
        Step(4);
    }
    const std::vector<BulletLine*> flying = FlyingBolts();
    ASSERT_EQ(flying.size(), 6u);
    const qv::DrawList& list = *world.System<qv::RenderSystem>().NullBackend().LastList();
    const std::vector<qv::QuadInstance> quads = BoltQuads();
    ASSERT_EQ(quads.size(), 6u);
    std::vector<std::uint32_t> looks;
    for (const qv::QuadInstance& q : quads) {
        if (std::find(looks.begin(), looks.end(), q.look) == looks.end()) looks.push_back(q.look);
    }
    EXPECT_EQ(looks.size(), 2u) << "two tints, three volleys: two looks in the list";
    // Each bullet's quad, found by its place, wears the tint it was shot with.
    for (BulletLine* bullet : flying) {
        // The bullet's own renderer does not draw while the field does, but it still holds the
        // tint, which makes it the reference for the quad.
        const qv::Color tint = bullet->bulletSpriteRenderer->GetColor();
        int matches = 0;
        for (const qv::QuadInstance& q : quads) {
            if (std::abs(q.position.x - bullet->bulletXPosition) > 1e-3f ||
                std::abs(q.position.y - bullet->bulletYPosition) > 1e-3f)
                continue;
            ++matches;
            EXPECT_EQ(list.LookOf(q).color, tint) << "a bullet at " << q.position.x << ", " << q.position.y;
        }
        // Zero would mean a bullet that was not drawn, two a bullet drawn twice or sharing its
        // place with another.
        EXPECT_EQ(matches, 1);
    }
}

TEST_F(LineGunTest, BulletsHitAShipsHullAndHangStillWhileTheBattleIsPaused) {
    // A hull wider than the column of cells the bullet flies up.
    qv::GameObject* hull = world.CreateObject("Hull");
    hull->SetTag("EnemyShip");
    // The centre is 0.8 to the right of the ship's x, so the bullet meets the hull away from its
    // middle.
    hull->transform().SetPosition({0.8f, 2, 0});
    hull->transform().SetLocalScale({3, 0.4f, 1});
    hull->AddComponent<qv::BoxCollider2D>();
    auto* enemy = hull->AddComponent<EnemyController>();
    enemy->isStart = true;
    enemy->SetHP(100);

    // Only this bullet flies at the hull: the ship's own weapons are put away.
    for (auto& [id, armed] : ship->dicBullet) {
        if (BaseBulletPlayer* other = armed.Get()) other->gameObject().SetActive(false);
    }
    // Armed after the loop above, which would otherwise have switched this weapon off with the
    // rest.
    auto* weapon = dynamic_cast<BulletLineController*>(Arm(2));
    weapon->bulletLineForm->autoFire = false;
    weapon->bulletLineForm->ShootGuns();
    Step();
    ASSERT_EQ(Flying("Single").size(), 1u);
    BulletLine* bullet = Flying("Single").front();
    const float before = bullet->bulletYPosition;
    qv::Time::SetTimeScale(0);
    // The frames still run while the time scale is 0, so a bullet that moved by frame count and
    // not by scaled time would be caught here.
    Step(120);
    EXPECT_FLOAT_EQ(bullet->bulletYPosition, before) << "no flight while paused";
    EXPECT_EQ(enemy->HP(), 100);
    // The time scale is shared static state, so it is put back before the flight to the hull can
    // go on.
    qv::Time::SetTimeScale(1);
    StepSeconds(1);
    EXPECT_EQ(enemy->HP(), 88) << "one bullet of damage 12";
    EXPECT_TRUE(Flying("Single").empty()) << "it went home on the hit";
}

}  // namespace
