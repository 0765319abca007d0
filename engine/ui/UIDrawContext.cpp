#include "engine/ui/UIDrawContext.h"

#include "engine/core/Transform.h"
#include "engine/ui/UIRoot.h"

namespace qv {

Vector2 UIDrawContext::ToScreen(const Transform& t, Vector2 local) const {
    return root.WorldToScreen(t.TransformPoint(local));
}

void UIDrawContext::QuadCorners(const Transform& t, const Rect& r, Vector2 (&out)[4]) const {
    out[0] = ToScreen(t, {r.x, r.y});
    out[1] = ToScreen(t, {r.XMax(), r.y});
    out[2] = ToScreen(t, {r.XMax(), r.YMax()});
    out[3] = ToScreen(t, {r.x, r.YMax()});
}

float UIDrawContext::PixelScale(const Transform& t) const {
    return (ToScreen(t, {0, 1}) - ToScreen(t, {0, 0})).Magnitude();
}

void UIDrawContext::AddQuad(const Transform& t, const Rect& local, TextureId texture, const Rect& uv,
                            Color color) const {
    Vector2 corners[4];
    QuadCorners(t, local, corners);
    const Vector2 uvs[4] = {{uv.x, uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.y}, {uv.x, uv.y}};
    list.AddQuad(layer, texture, corners, uvs, color);
}

}  // namespace qv
