#pragma once
// The start screen's object template, "View/StartView".
namespace quelvar::content {

void RegisterStartViewTemplate();

}  // namespace quelvar::content
