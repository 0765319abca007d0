#include "game/ui/ViewIndexName.h"

namespace quelvar {

std::string ViewIndexName(ViewIndex index) {
    switch (index) {
        case ViewIndex::None:
            return "None";
        case ViewIndex::EmptyView:
            return "EmptyView";
        case ViewIndex::StartView:
            return "StartView";
        case ViewIndex::RankingView:
            return "RankingView";
        case ViewIndex::SelectShipView:
            return "SelectShipView";
        case ViewIndex::SelectItemView:
            return "SelectItemView";
        case ViewIndex::InGameView:
            return "InGameView";
        case ViewIndex::SettingView:
            return "SettingView";
        case ViewIndex::ProfileView:
            return "ProfileView";
        case ViewIndex::MedalDetailView:
            return "MedalDetailView";
        case ViewIndex::ShopView:
            return "ShopView";
        case ViewIndex::InviteView:
            return "InviteView";
        case ViewIndex::MailBoxView:
            return "MailBoxView";
        case ViewIndex::FriendProfileView:
            return "FriendProfileView";
        case ViewIndex::LuckyGoldView:
            return "LuckyGoldView";
        case ViewIndex::DailyBonusView:
            return "DailyBonusView";
    }
    return std::to_string(static_cast<int>(index));
}

}  // namespace quelvar
