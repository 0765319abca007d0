#pragma once
// The base of every renderer component: a sorting layer and an order within
// it. A renderer takes part in the frame while it is active and enabled; it
// registers with its world's RenderSystem when enabled and leaves it when
// disabled or destroyed. A renderer that fills a SpriteDraw is drawn by the
// system from that record (kept current through DrawChanged) rather than
// asked to submit itself.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace qv {

class RenderSystem;
struct RenderHandle;
struct SpriteDraw;

class Renderer : public Component {
public:
    int SortingLayerId() const { return sortingLayer; }
    void SetSortingLayerId(int id) {
        sortingLayer = id;
        DrawChanged();
    }
    const std::string& SortingLayerName() const { return SortingLayers::NameOf(sortingLayer); }
    // An unknown name is logged and draws on "Default".
    void SetSortingLayerName(std::string_view name);
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) {
        sortingOrder = order;
        DrawChanged();
    }
    DrawLayer Layer() const { return {sortingLayer, sortingOrder, DrawSpace::World}; }

    // Adds this renderer's items for the frame (only called while active and enabled).
    virtual void SubmitDraws(DrawList& list) = 0;

    void OnEnable() override;

protected:
    void EngineOnDisable() override;
    void EngineOnDestroy() override;
    // Sprite-like renderers describe themselves here and return true.
    virtual bool FillSpriteDraw(SpriteDraw& /*out*/) const { return false; }
    // Something FillSpriteDraw reads has changed.
    void DrawChanged();

private:
    friend class RenderSystem;
    RenderHandle* renderHandle = nullptr;  // while registered
    bool knownToRenderSystem = false;      // registered once; counted until destroyed
    int sortingLayer = SortingLayers::DEFAULT_ID;
    int sortingOrder = 0;
};

}  // namespace qv
