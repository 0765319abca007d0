#pragma once
// Springs a clipped panel to a target position: the panel's object moves and
// its clip offset moves the opposite way, so the view over the content
// scrolls while the panel's frame stays on screen.
//
//   SpringPanelCustom* spring = SpringPanelCustom::Begin(panelObject, {0, 240, 0}, 13);
//   spring->onFinished = [] { ... };
//
// Each frame, on unscaled time at double speed (so it runs while the game is
// paused), the panel covers the spring fraction of the way that is left;
// within a squared distance of 2 units it lands on the target, disables
// itself and runs onFinished once, with `current` naming the spring for the
// length of that call.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qv {
class GameObject;
class Transform;
class UIPanel;
class UIScrollView;
}  // namespace qv

namespace quelvar {

class SpringPanelCustom : public qv::Component {
public:
    // The spring whose finish callback is running, or null.
    static inline SpringPanelCustom* current = nullptr;

    qv::Vector3 target{0, 0, 0};
    float strength = 10;
    std::function<void()> onFinished;
    qv::Ref<qv::UIPanel> mPanel;
    qv::Ref<qv::Transform> mTrans;
    qv::Ref<qv::UIScrollView> mDrag;

    // Takes (or adds) the spring on `object`, aims it at `pos`, clears its
    // callback and enables it.
    static SpringPanelCustom* Begin(qv::GameObject& object, qv::Vector3 pos, float strength);

    void Start() override;
    void Update() override { AdvanceTowardsPosition(); }
    // One step; also callable by hand with the frame's unscaled seconds.
    void AdvanceTowardsPosition();
    void AdvanceTowardsPosition(float unscaledDeltaTime);

private:
    void Bind();
};

}  // namespace quelvar
