#pragma once
// The menu shell's template, built into the boot scene's UI root.
namespace qv {
class Transform;
class World;
}  // namespace qv

namespace quelvar {
class MainUI;
}

namespace quelvar::content {

MainUI* BuildMainUI(qv::World& w, qv::Transform& uiRoot);

}  // namespace quelvar::content
