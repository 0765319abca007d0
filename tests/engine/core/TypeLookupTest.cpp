// Finding components and systems by type: the answers a dynamic_cast or an
// exact type match would give, whatever was asked before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace qv;

namespace {

class Weapon : public Component {};
class Laser : public Weapon {};
class Cannon final : public Weapon {};

// An interface that components implement beside Component, once after it
// and once before it (so the interface part sits at a different place).
class Damageable {
public:
    virtual ~Damageable() = default;
    virtual int HitPoints() const = 0;
};
class Hull : public Component, public Damageable {
public:
    int HitPoints() const override { return 30; }
};
class Shield : public Damageable, public Component {
public:
    explicit Shield(int hp) : hp(hp) {}
    int HitPoints() const override { return hp; }
    int hp;
};
class Unrelated : public Component {};

}  // namespace

TEST(TypeLookup, ComponentsAreFoundByTheirOwnTypeABaseOrAnInterfaceEveryTimeTheyAreAsked) {
    World world;
    GameObject* ship = world.CreateObject("Ship");
    Laser* laser = ship->AddComponent<Laser>();
    Shield* shield = ship->AddComponent<Shield>(7);
    Hull* hull = ship->AddComponent<Hull>();
    Cannon* cannon = ship->AddComponent<Cannon>();
    // Another object, other order, other shield: an answer learned on one
    // object must hold for the next one of the same types.
    GameObject* wreck = world.CreateObject("Wreck");
    Hull* wreckHull = wreck->AddComponent<Hull>();
    Shield* wreckShield = wreck->AddComponent<Shield>(2);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(ship->GetComponent<Transform>(), &ship->transform());
        EXPECT_EQ(ship->GetComponent<Weapon>(), laser);
        EXPECT_EQ(ship->GetComponent<Laser>(), laser);
        EXPECT_EQ(ship->GetComponent<Cannon>(), cannon);
        EXPECT_EQ(ship->GetComponent<Unrelated>(), nullptr);
        EXPECT_EQ(ship->GetComponents<Weapon>(), (std::vector<Weapon*>{laser, cannon}));
        Damageable* first = ship->GetComponent<Damageable>();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, static_cast<Damageable*>(shield));
        EXPECT_EQ(first->HitPoints(), 7);
        EXPECT_EQ(ship->GetComponents<Damageable>(),
                  (std::vector<Damageable*>{static_cast<Damageable*>(shield), static_cast<Damageable*>(hull)}));

        Damageable* wreckFirst = wreck->GetComponent<Damageable>();
        EXPECT_EQ(wreckFirst, static_cast<Damageable*>(wreckHull));
        EXPECT_EQ(wreck->GetComponent<Shield>(), wreckShield);
        EXPECT_EQ(wreck->GetComponent<Shield>()->HitPoints(), 2);
        EXPECT_EQ(wreck->GetComponent<Weapon>(), nullptr);
        EXPECT_EQ(wreck->GetComponent<Component>(), &wreck->transform());
    }

    // Destroyed components are no longer found; the next one of the type is.
    world.Destroy(laser);  // outside a frame: at once
    EXPECT_EQ(ship->GetComponent<Weapon>(), cannon);
    world.Destroy(shield);
    EXPECT_EQ(ship->GetComponent<Damageable>(), static_cast<Damageable*>(hull));
}

TEST(TypeLookup, ComponentsAreFoundInChildrenAndParentsByBaseType) {
    World world;
    GameObject* ship = world.CreateObject("Ship");
    Hull* hull = ship->AddComponent<Hull>();
    GameObject* turret = world.CreateObject("Turret", &ship->transform());
    Cannon* cannon = turret->AddComponent<Cannon>();
    GameObject* barrel = world.CreateObject("Barrel", &turret->transform());
    Laser* laser = barrel->AddComponent<Laser>();

    EXPECT_EQ(ship->GetComponentsInChildren<Weapon>(), (std::vector<Weapon*>{cannon, laser}));
    EXPECT_EQ(ship->GetComponentInChildren<Laser>(), laser);
    EXPECT_EQ(barrel->GetComponentInParent<Weapon>(), laser);
    EXPECT_EQ(barrel->GetComponentInParent<Damageable>(), static_cast<Damageable*>(hull));
    EXPECT_EQ(barrel->GetComponentInParent<Unrelated>(), nullptr);
}

namespace {

std::vector<std::string>* systemJournal = nullptr;

class OlderSystem : public FrameSystem {
public:
    explicit OlderSystem(World&) {}
    void RunPhase(FramePhase) override {}
};

// Asks for systems while it is made and while it goes.
class NewerSystem : public FrameSystem {
public:
    explicit NewerSystem(World& w) : world(w) {
        systemJournal->push_back(std::string("made, sees itself: ") + (w.FindSystem<NewerSystem>() ? "yes" : "no"));
    }
    ~NewerSystem() override {
        systemJournal->push_back(std::string("going, sees itself: ") +
                                 (world.FindSystem<NewerSystem>() ? "yes" : "no") +
                                 ", sees the older one: " + (world.FindSystem<OlderSystem>() ? "yes" : "no"));
    }
    void RunPhase(FramePhase) override {}
    World& world;
};

}  // namespace

TEST(TypeLookup, EachWorldFindsItsOwnSystemsAndAGoingSystemIsNoLongerFound) {
    std::vector<std::string> journal;
    systemJournal = &journal;
    {
        World first;
        World second;
        OlderSystem& older = first.System<OlderSystem>();
        EXPECT_EQ(&first.System<OlderSystem>(), &older);
        EXPECT_EQ(first.FindSystem<OlderSystem>(), &older);
        EXPECT_EQ(second.FindSystem<OlderSystem>(), nullptr);
        EXPECT_EQ(first.FindSystem<NewerSystem>(), nullptr);
        NewerSystem& newer = first.System<NewerSystem>();
        EXPECT_EQ(first.FindSystem<NewerSystem>(), &newer);
        EXPECT_EQ(second.FindSystem<NewerSystem>(), nullptr);
        OlderSystem& secondOlder = second.System<OlderSystem>();
        EXPECT_NE(&secondOlder, &older);
        EXPECT_EQ(first.FindSystem<OlderSystem>(), &older);
    }
    systemJournal = nullptr;
    // Systems go newest first, so the older one is still there.
    EXPECT_EQ(journal, (std::vector<std::string>{"made, sees itself: no",
                                                 "going, sees itself: no, sees the older one: yes"}));
}
