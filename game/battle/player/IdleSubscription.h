#pragma once
// A weapon's hold on the idle timer of the battle's ship (the object tagged
// "Player"): subscribed at the weapon's set-up, let go when the weapon goes.
// Ships without an idle timer (Phoenix, Mirage) have nothing to follow, and
// the weapon simply never hears a still moment.
#include <functional>

#include "engine/core/Engine.h"
#include "game/battle/player/ShipTypes.h"

namespace quelvar {

class IdleSubscription {
public:
    // True when the ship has an idle timer to follow.
    bool Subscribe(qv::World& world, std::function<void(int)> handler) {
        Unsubscribe();
        qv::GameObject* player = world.FindWithTag("Player");
        IdleTimerShip* ship = player != nullptr ? player->GetComponent<IdleTimerShip>() : nullptr;
        if (ship == nullptr) return false;
        id = ship->OnMovePlayer.Subscribe(std::move(handler));
        this->ship = ship;
        return true;
    }
    void Unsubscribe() {
        if (IdleTimerShip* s = ship.Get()) s->OnMovePlayer.Unsubscribe(id);
        ship.Reset();
    }

private:
    qv::Ref<IdleTimerShip> ship;
    unsigned id = 0;
};

}  // namespace quelvar
