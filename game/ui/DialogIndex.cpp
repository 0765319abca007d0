/*
 * Names come from one constant table, and a number without an entry falls back to its digits, so
 * 42 gives "42" and a log line can still show it.
 */
#include "game/ui/DialogIndex.h"

#include "game/base/EnumNames.h"

namespace quelvar {
namespace {
// The size 13 covers None and the numbers 0 to 11, so a new dialog needs both an entry and a
// larger size. The strings also serve as template names for the pool and resource paths, so their
// spelling, Loding included, must match the templates.
constexpr EnumNames<DialogIndex, 13> DIALOG_INDEX_NAMES{{{
    {DialogIndex::None, "None"},
    {DialogIndex::Loding, "Loding"},
    {DialogIndex::GunDetailDialog, "GunDetailDialog"},
    {DialogIndex::MapItemDialog, "MapItemDialog"},
    {DialogIndex::VictoryDialog, "VictoryDialog"},
    {DialogIndex::NotifyDialog, "NotifyDialog"},
    {DialogIndex::PauseDialog, "PauseDialog"},
    {DialogIndex::NotifyPurchaseDialog, "NotifyPurchaseDialog"},
    {DialogIndex::AlertPurchaseDialog, "AlertPurchaseDialog"},
    {DialogIndex::BackOptionDialog, "BackOptionDialog"},
    {DialogIndex::ReviveDialog, "ReviveDialog"},
    {DialogIndex::ConfirmDialog, "ConfirmDialog"},
    {DialogIndex::RateDialog, "RateDialog"},
}}};
}  // namespace

std::string DialogIndexName(DialogIndex index) {
    if (auto name = DIALOG_INDEX_NAMES.NameOf(index)) return std::string(*name);
    return std::to_string(static_cast<int>(index));
}

}  // namespace quelvar
