#pragma once
// The ship tagged "Player", remembered between frames: the tag search walks
// every object of the world, so the ship found last time is asked first and
// the search runs again only once it is gone, inactive or no longer tagged.
//
//   TaggedPlayer player;                                 // a member
//   if (const qv::Transform* ship = player.Find(world())) aimAt(ship->Position());
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace qv {
class World;
}

namespace quelvar {

class TaggedPlayer {
public:
    static constexpr const char* TAG = "Player";

    qv::Transform* Find(qv::World& world);

private:
    qv::Ref<qv::Transform> last;
};

}  // namespace quelvar
