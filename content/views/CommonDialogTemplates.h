#pragma once
// The templates of the common dialogs of the menus: the confirmation, the
// rating request, the exit prompt and the two ship purchase dialogs.
namespace quelvar::content {

void RegisterCommonDialogTemplates();

}  // namespace quelvar::content
