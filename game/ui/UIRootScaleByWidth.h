#pragma once
// Adapts the UI root's virtual height to the screen's shape: the interface
// is laid out for manualWidth units across and its height follows the
// screen (height / width x manualWidth, truncated). With LimitAspect it does
// so only on screens at least manualAspectRatio times as tall as wide; on
// squatter ones the root keeps its height and its width follows instead.
// The height is applied when the component is created and again in the
// first frame after the screen changes size.
#include <cstdint>

#include "engine/core/Object.h"
#include "game/base/SingletonBehaviour.h"

namespace qv {
class UIRoot;
}

namespace quelvar {

enum class Scaling : int32_t { None = 0, Auto = 1, LimitAspect = 2 };

class UIRootScaleByWidth : public SingletonBehaviour<UIRootScaleByWidth> {
public:
    int32_t manualWidth = 640;
    float manualAspectRatio = 1.5f;
    Scaling scalingType = Scaling::None;
    qv::Ref<qv::UIRoot> uiRoot;
    int32_t mScreenWidth = 0, mScreenHeight = 0;

    void Awake() override;
    void Update() override;
    void UpdateHeight();
};

}  // namespace quelvar
