#pragma once
// The menu scene's start-up component: opens the view the game manager
// chose (the start screen at start-up, the rankings after a battle).
#include "engine/routine/Behaviour.h"

namespace quelvar {

class StartMenu : public qv::Behaviour {
public:
    static constexpr const char* MENU_BACKGROUND = "UITexture/Menu/Tablet/BG_Screen";
    void Start() override;
};

}  // namespace quelvar
