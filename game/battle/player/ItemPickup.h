#pragma once
// What the battle leaves on the field for the ship to collect: a weapon
// item, a crystal pack or a repair kit. All live in the pool "ItemBullet".
//
// Life of a pickup (taken and placed by its spawner, then SetUp):
//   hops    a few short random hops, each a tween of `hopSeconds` (the
//           first `firstHopSeconds`): four for weapons and repair kits
//           (3 s + 2 s + 2 s + 2 s), two for crystals (0.5 s each);
//   drift   then it drifts toward the point `speed` units from the screen's
//           centre in the ship's direction, spinning all along;
//   taken   whenever the ship comes within 0.6 of it (also while hopping):
//           the ship takes the payload and OnPlayerGot returns it.
// While the battle does not run it is neither taken, spun nor drifted; a
// hop under way completes.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Behaviour.h"
#include "engine/tween/Ease.h"

namespace quelvar {

class BasePlayer;

class ItemPickup : public qv::Behaviour {
public:
    static constexpr const char* POOL_NAME = "ItemBullet";
    static constexpr float PICK_DISTANCE = 0.6f;

    qv::Ref<qv::Transform> trans;
    qv::Ref<qv::Transform> playerTranform;
    float zRotate = 20;
    qv::Vector2 rangeMove_1{-1, -1}, rangeMove_2{1, 1};
    float speed = 2;
    int numberAuto = 0;
    bool isMove = false;

    void OnPlayerGot();

    void Awake() override;
    void Update() override;
    void OnDespawned() override;

protected:
    ItemPickup(float firstHop, float laterHops, qv::Ease ease, int hops)
        : firstHopSeconds(firstHop), hopSeconds(laterHops), hopEase(ease), hopCount(hops) {}
    // Starts hopping; the subclass has stored its payload.
    void BeginHops();
    virtual void GiveTo(BasePlayer& ship) = 0;

private:
    void Hop(float seconds);
    void OnHopEnd();

    float firstHopSeconds, hopSeconds;
    qv::Ease hopEase;
    int hopCount;
};

// A weapon item: idBullet is a weapon record id, or -1 for a shield.
class ItemBullet : public ItemPickup {
public:
    int idBullet = 0;
    ItemBullet() : ItemPickup(3, 2, qv::Ease::Linear, 4) {}
    void SetUp(int id) {
        idBullet = id;
        BeginHops();
    }

protected:
    void GiveTo(BasePlayer& ship) override;
};

class ItemCrystal : public ItemPickup {
public:
    int numberCrystal = 0;
    ItemCrystal() : ItemPickup(0.5f, 0.5f, qv::Ease::OutCirc, 2) {}
    void SetUp(int crystals) {
        numberCrystal = crystals;
        BeginHops();
    }

protected:
    void GiveTo(BasePlayer& ship) override;
};

class ItemHP : public ItemPickup {
public:
    int hp = 0;
    ItemHP() : ItemPickup(3, 2, qv::Ease::Linear, 4) {}
    void SetUp(int amount) {
        hp = amount;
        BeginHops();
    }

protected:
    void GiveTo(BasePlayer& ship) override;
};

}  // namespace quelvar
