/*
 * Turns a clip and a time into values on UI objects. Apply finds each track's object, samples the
 * track and writes the result; Length tells a player when the clip is over. Nothing is remembered
 * between calls, so times may be applied in any order.
 */
#include "engine/ui/UIAnimationClip.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace qv {

Vector3 UIAnimTrack::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    // With keys at 0, 1 and 3 s, time 2 passes the key at 1 and stops at the one at 3: t = (2 - 1)
    // / 2 = 0.5, eased by that later key.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const UIKeyframe& a = keys[i - 1];
        const UIKeyframe& b = keys[i];
        if (time < b.time) {
            const float span = b.time - a.time;
            const float t = span > 0 ? (time - a.time) / span : 1.0f;
            return Vector3::Lerp(a.value, b.value, Easing::Evaluate(b.ease, t));
        }
    }
    return keys.back().value;
}

float UIAnimClip::Length() const {
    // A set length wins even when keys lie beyond it.
    if (length > 0) return length;
    float last = 0;
    for (const auto& track : tracks) {
        if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
    }
    return last;
}

void UIAnimClip::Apply(Transform& owner, float time) const {
    for (const auto& track : tracks) {
        // Looked up again on every call, so a missing child only skips its track for now.
        Transform* target = track.path.empty() ? &owner : owner.Find(track.path);
        if (target == nullptr) continue;
        const Vector3 v = track.Sample(time);
        switch (track.property) {
            case UIAnimProperty::LocalPosition:
                target->SetLocalPosition(v);
                break;
            case UIAnimProperty::LocalScale:
                target->SetLocalScale(v);
                break;
            case UIAnimProperty::Alpha:
                // A widget takes the alpha before a panel does; an object with neither is left as
                // it is.
                if (auto* widget = target->gameObject().GetComponent<UIWidget>()) {
                    widget->SetAlpha(v.x);
                } else if (auto* panel = target->gameObject().GetComponent<UIPanel>()) {
                    panel->SetAlpha(v.x);
                }
                break;
        }
    }
}

}  // namespace qv
