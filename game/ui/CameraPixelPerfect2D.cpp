/*
 * Start sets the zoom once and then subscribes to size changes, so each resize reruns UpdateCamera
 * until OnDestroy unsubscribes.
 */
#include "game/ui/CameraPixelPerfect2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

namespace quelvar {

void CameraPixelPerfect2D::Start() {
    mainaCamera = gameObject().GetComponent<qv::Camera>();
    UpdateCamera();
    // A zero token means not subscribed, which keeps a repeated Start from registering twice.
    if (sizeToken == 0) sizeToken = qv::Screen::SizeChanged().Subscribe([this](int, int) { UpdateCamera(); });
}

void CameraPixelPerfect2D::OnDestroy() {
    // The callback captures this, so it must not outlive the component.
    if (sizeToken != 0) qv::Screen::SizeChanged().Unsubscribe(sizeToken);
    sizeToken = 0;
}

void CameraPixelPerfect2D::UpdateCamera() {
    // A height of 1080 gives 5.4.
    scale = static_cast<float>(qv::Screen::Height()) / 200.0f;
    if (qv::Camera* camera = mainaCamera.Get()) camera->SetOrthographicSize(scale);
}

}  // namespace quelvar
