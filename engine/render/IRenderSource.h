#pragma once
// Something other than a renderer component that draws each frame (particle
// systems, the UI toolkit). It registers with the world's RenderSystem and is
// asked for its items after the renderers, so render depends on none of them.
namespace qv {

class DrawList;

class IRenderSource {
public:
    virtual ~IRenderSource() = default;
    // Adds this frame's items. Called once per frame in the render phase, in
    // registration order; must not register or remove sources.
    virtual void SubmitDraws(DrawList& list) = 0;
};

}  // namespace qv
