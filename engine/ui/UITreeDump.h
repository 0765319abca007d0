#pragma once
// A flat listing of every object in the UI trees (inactive ones included),
// parents before children, for the automation interface. A node's path is
// the names from its UIRoot's object down ("UIRoot/Panel/Button"); where
// siblings share a name the path names the first of them, as lookups do.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Rect.h"

namespace qv {

class GameObject;
class UIRoot;
class World;

struct UINodeInfo {
    std::string path;
    // The most telling UI component on the object ("UIButton", "UILabel", ...;
    // "GameObject" when it has none).
    std::string type;
    bool active = false;   // active in the hierarchy
    bool visible = false;  // would be drawn: active, not transparent, not clipped away
    bool enabled = false;  // a button's isEnabled, else its main component's enabled flag
    std::string text;      // a label's text without markup (a button's: its caption), an input's value
    std::string sprite;    // a sprite's name or a texture's name
    int depth = 0;
    Rect screenRect;  // pixels, origin bottom-left: the widget's, else the collider's box
};

class UITreeDump {
public:
    static std::vector<UINodeInfo> Dump(World& world);
    static std::vector<UINodeInfo> Dump(const UIRoot& root);
    // The object at a path, nullptr when there is none.
    static GameObject* Find(World& world, std::string_view path);
    // The screen point a tap on the object aims at: the middle of the
    // visible part of its collider, else of its widget.
    static bool TapPoint(const GameObject& object, Vector2& screenPoint);
};

}  // namespace qv
