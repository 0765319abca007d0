#pragma once
// Templates of the battle display and of the dialogs around a battle (result,
// pause, revive, and the one-button notice), registered under "View/...".
namespace quelvar::content {

void RegisterBattleViewTemplates();

}  // namespace quelvar::content
