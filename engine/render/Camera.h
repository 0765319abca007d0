#pragma once
// An orthographic 2D camera. Until told otherwise its size follows the screen
// height (height / 200: 100 screen pixels per world unit, 9.6 for a 1920-pixel
// screen); setting the size explicitly stops that. The main camera is the
// first enabled one tagged "MainCamera", else the first enabled one.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ViewTransform.h"

namespace qv {

class Camera final : public Component {
public:
    static Camera* Main();

    float OrthographicSize() const;
    void SetOrthographicSize(float size);
    bool FollowsScreenHeight() const { return followScreenHeight; }
    void SetFollowsScreenHeight(bool follow) { followScreenHeight = follow; }
    Color BackgroundColor() const { return background; }
    void SetBackgroundColor(Color value) { background = value; }

    // The mapping for a screen of the given size (the current screen by default).
    ViewTransform View() const;
    ViewTransform View(int screenWidth, int screenHeight) const;
    // Screen points are pixels, origin bottom-left; z is carried through.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    void OnEnable() override;

protected:
    void EngineOnDisable() override;

private:
    friend class RenderSystem;
    float orthographicSize = 5;
    bool followScreenHeight = true;
    Color background = Color::Black();
    int cameraSlot = -1;
};

}  // namespace qv
