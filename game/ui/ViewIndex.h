#pragma once
// Every menu and battle screen by number. The numbers are fixed: 7 and 8 do not exist.
namespace quelvar {

enum class ViewIndex {
    None = -1,  // no view (what the manager reports before its first switch)
    EmptyView = 0,
    StartView = 1,
    RankingView = 2,
    SelectShipView = 3,
    SelectItemView = 4,
    InGameView = 5,
    SettingView = 6,
    ProfileView = 9,
    MedalDetailView = 10,
    ShopView = 11,
    InviteView = 12,
    MailBoxView = 13,
    FriendProfileView = 14,
    LuckyGoldView = 15,
    DailyBonusView = 16,
};

}  // namespace quelvar
