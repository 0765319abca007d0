#pragma once
// Hand-over record between scenes: which view the menu scene opens first.
#include <vector>

#include "game/ui/ViewIndex.h"

namespace quelvar {

struct SelectedInfo {
    ViewIndex targetViewIndex = ViewIndex::RankingView;
    int selectedShipId = -1;
    std::vector<int> itemIdList;
};

}  // namespace quelvar
