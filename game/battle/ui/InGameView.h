#pragma once
// The in-battle display (score, crystals, hit points, shield and bomb
// buttons, the friends' race panel, pause). Its widgets and behaviour are
// built with the battle interface; the battle start already switches to it.
#include "game/ui/View.h"

namespace quelvar {

class InGameView : public View {};

}  // namespace quelvar
