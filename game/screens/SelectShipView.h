#pragma once
// Ship selection: a carousel of cards (the shop, then one per ship) and,
// above it, the large picture of the ship whose card is in the middle, its
// name and its description typed out.
//
// A card settling in the middle (OnShowShip), frame by frame, s = scaleRate:
//   settle   : the view-switch sound; the same card as before: nothing more.
//              Otherwise the description is cleared and the running moves end.
//   a ship was shown: its picture leaves upwards in 0.7 s (ease-in-cubic),
//              then the new picture is loaded below the panel and rises to
//              its place in 1 s (ease-out-cubic)
//   nothing was shown: the new picture rises at once, 1 s (ease-out-cubic)
//   arrived  : the description types out at 20 characters a second
// The name shows at once. A card settling while the picture moves starts
// this again from the clearing step.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITexture.h"
#include "game/screens/CoverFlowTable.h"
#include "game/screens/SelectShipViewItem.h"
#include "game/tables/PlayerShipConfig.h"
#include "game/ui/View.h"

namespace quelvar {

class SelectShipView : public View {
public:
    static constexpr const char* TEXTURE_PATH = "UITexture/SelectShip/Phone/";
    static constexpr const char* CARD_TEMPLATE = "View/SelecShipItem";
    static constexpr float TYPE_SECONDS_PER_CHARACTER = 0.05f;

    qv::Ref<qv::UITexture> BG;
    qv::Ref<qv::UITexture> ship;
    qv::Ref<qv::UILabel> shipInfo;
    qv::Ref<qv::UILabel> nameShip;
    qv::Ref<qv::Transform> lightting;
    qv::Ref<CoverFlowTable> coverFlowTable;
    qv::Ref<qv::UIPanel> coverPanel, shipPanel;
    // Ship id -> texture name; "" remembers a ship without a picture.
    std::map<int32_t, std::string> dicTextureShip;
    std::vector<qv::Ref<SelectShipViewItem>> lsScrollItem;
    int32_t screenHeight = 1024, screenWidth = 768;
    int32_t currentIDShip = 0;
    float scaleRate = 1;
    const PlayerShipConfigRecord* shipConfig = nullptr;

    void Setup(std::shared_ptr<ViewParams> viewParams) override;
    void Refresh() override;
    void WalkedIn() override;
    bool PreWalkOut() override;
    void OnEnable() override;

    void OnShowShip(int id);
    void LoadShipTexture(float scale, int id);
    void WriteShipInfo();

    // The ship's name and description as shown: the localised texts where the
    // table has them, else the ship record's own.
    static std::string ShipName(const PlayerShipConfigRecord& record);
    static std::string ShipDescription(const PlayerShipConfigRecord& record);
    bool IsBuilt() const { return built; }

private:
    // Lays the screen out and makes the cards: once per instance.
    void BuildScreen();
    void SlideShipIn(float fromY);
    bool built = false;
};

}  // namespace quelvar
