/*
 * Turns the camera's position and size into a ViewTransform, which converts between world units
 * and screen pixels. The transform is built anew on each call, so a moved camera or a resized
 * screen needs no update step. Enabling and disabling register and unregister the camera with the
 * RenderSystem, which Main asks for its answer.
 */
#include "engine/render/Camera.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace qv {

Camera* Camera::Main() {
    World* w = World::Current();
    RenderSystem* system = w != nullptr ? w->FindSystem<RenderSystem>() : nullptr;
    return system != nullptr ? system->MainCamera() : nullptr;
}

float Camera::OrthographicSize() const {
    return followScreenHeight ? ViewTransform::PixelPerfectSize(Screen::Height()) : orthographicSize;
}

void Camera::SetOrthographicSize(float size) {
    orthographicSize = size;
    // The stored size is read only while this flag is off.
    followScreenHeight = false;
}

ViewTransform Camera::View() const {
    return View(Screen::Width(), Screen::Height());
}

ViewTransform Camera::View(int screenWidth, int screenHeight) const {
    ViewTransform v;
    v.center = transform().Position().XY();
    // Follows the height passed in, not the current screen's, so a view for another size stays
    // consistent.
    v.orthographicSize =
        followScreenHeight ? ViewTransform::PixelPerfectSize(screenHeight) : orthographicSize;
    v.screenWidth = screenWidth;
    v.screenHeight = screenHeight;
    return v;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector2 p = View().WorldToScreen(world.XY());
    return {p.x, p.y, world.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector2 p = View().ScreenToWorld(screen.XY());
    return {p.x, p.y, screen.z};
}

void Camera::OnEnable() {
    world().System<RenderSystem>().RegisterCamera(this);
}

void Camera::EngineOnDisable() {
    if (RenderSystem* system = world().FindSystem<RenderSystem>()) system->UnregisterCamera(this);
}

}  // namespace qv
