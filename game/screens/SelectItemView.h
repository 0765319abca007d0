#pragma once
// The pre-battle item screen: ten support items for the next battle, each
// bought and sold back with crystals (ItemItem), the start button that
// launches the battle, and two ways into the shop. Bought items stay bought
// while the player leaves and comes back; the end of the battle clears them.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/screens/ItemItem.h"
#include "game/ui/View.h"

namespace quelvar {

class SelectItemView : public View {
public:
    qv::Ref<qv::GameObject> startBtn;
    qv::Ref<qv::GameObject> centerOb;
    std::vector<qv::Ref<ItemItem>> items;

    void Awake() override;
    void WalkedIn() override;
    bool PreWalkOut() override;
    float WalkOut() override;

    void OnClickStar();
    void OnClickFreeCrystal();
    void OnClickBuyCrystal();

private:
    // A second press of start while the battle loads starts nothing more.
    bool starting = false;
};

}  // namespace quelvar
