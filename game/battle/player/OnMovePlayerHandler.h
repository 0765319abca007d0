#pragma once
// The idle-timer event of the ship types that have one: 0 when the ship has
// just moved, n >= 1 once it has stood still for more than n idle periods.
#include "engine/core/Event.h"

namespace quelvar {

using OnMovePlayerHandler = qv::Event<int>;

}  // namespace quelvar
