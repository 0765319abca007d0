#pragma once
// Sets the battle camera's zoom so that one world unit covers 100 screen
// pixels at any resolution: orthographic size = screen height / 200. It runs
// when it starts and again whenever the screen changes size (a desktop
// window being resized), so the field keeps its scale.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace qv {
class Camera;
}

namespace quelvar {

class CameraPixelPerfect2D : public qv::Component {
public:
    qv::Ref<qv::Camera> mainaCamera;
    float scale = 0;

    void Start() override;
    void OnDestroy() override;
    void UpdateCamera();

private:
    qv::Event<int, int>::Token sizeToken = 0;
};

}  // namespace quelvar
