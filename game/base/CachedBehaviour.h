#pragma once
// Base of dialogs and view containers. The engine's transform access is
// already a direct member read, so there is nothing to cache; the class stays
// so that the game's components keep one common base for these roles.
#include "engine/routine/Behaviour.h"

namespace quelvar {

class CachedBehaviour : public qv::Behaviour {};

}  // namespace quelvar
