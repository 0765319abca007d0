#pragma once
namespace quelvar::content {
// "View/SelectShipView" and its card "View/SelecShipItem".
void RegisterSelectShipViewTemplates();
}  // namespace quelvar::content
