/*
 * Turns a view index into text through a compile-time table, with the decimal number as the
 * fallback.
 */
#include "game/ui/ViewIndexName.h"

#include "game/base/EnumNames.h"

namespace quelvar {
namespace {
// ViewManager::Init uses these strings as template names, so a changed spelling also changes what
// is spawned. A new row needs the count of 16 raised as well.
constexpr EnumNames<ViewIndex, 16> VIEW_INDEX_NAMES{{{
    {ViewIndex::None, "None"},
    {ViewIndex::EmptyView, "EmptyView"},
    {ViewIndex::StartView, "StartView"},
    {ViewIndex::RankingView, "RankingView"},
    {ViewIndex::SelectShipView, "SelectShipView"},
    {ViewIndex::SelectItemView, "SelectItemView"},
    {ViewIndex::InGameView, "InGameView"},
    {ViewIndex::SettingView, "SettingView"},
    {ViewIndex::ProfileView, "ProfileView"},
    {ViewIndex::MedalDetailView, "MedalDetailView"},
    {ViewIndex::ShopView, "ShopView"},
    {ViewIndex::InviteView, "InviteView"},
    {ViewIndex::MailBoxView, "MailBoxView"},
    {ViewIndex::FriendProfileView, "FriendProfileView"},
    {ViewIndex::LuckyGoldView, "LuckyGoldView"},
    {ViewIndex::DailyBonusView, "DailyBonusView"},
}}};
}  // namespace

std::string ViewIndexName(ViewIndex index) {
    if (auto name = VIEW_INDEX_NAMES.NameOf(index)) return std::string(*name);
    // A value of 8 has no row and gives "8", while None has one and gives "None", not "-1".
    return std::to_string(static_cast<int>(index));
}

}  // namespace quelvar
