#pragma once
// Clips for UIAnimator: tracks of keyframes that move, scale or fade an
// object below the animator (by child path, "" for the animator's own).
// Between two keys the value follows the later key's easing curve; before the
// first key a track holds the first value, after the last the last one.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace qv {

class Transform;

enum class UIAnimProperty { LocalPosition, LocalScale, Alpha };  // Alpha reads value.x

struct UIKeyframe {
    float time = 0;
    Vector3 value;
    Ease ease = Ease::Linear;  // of the stretch that ends at this key
};

struct UIAnimTrack {
    std::string path;
    UIAnimProperty property = UIAnimProperty::LocalPosition;
    std::vector<UIKeyframe> keys;  // in time order

    Vector3 Sample(float time) const;
};

struct UIAnimClip {
    std::vector<UIAnimTrack> tracks;
    bool loop = false;
    float length = 0;  // 0: up to the last key of any track

    float Length() const;
    // Puts every track's value at `time` on its object below `owner`.
    void Apply(Transform& owner, float time) const;
};

}  // namespace qv
