#pragma once
namespace quelvar::content {
// "View/SelectItemView".
void RegisterSelectItemViewTemplate();
}  // namespace quelvar::content
