#pragma once
namespace quelvar::content {
// "View/SettingView".
void RegisterSettingViewTemplate();
}  // namespace quelvar::content
