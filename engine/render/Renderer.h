#pragma once
// The base of every renderer component: a sorting layer and an order within
// it. A renderer takes part in the frame while it is active and enabled; it
// registers with its world's RenderSystem when enabled and leaves it when
// disabled or destroyed.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace qv {

class Renderer : public Component {
public:
    int SortingLayerId() const { return sortingLayer; }
    void SetSortingLayerId(int id) { sortingLayer = id; }
    const std::string& SortingLayerName() const { return SortingLayers::NameOf(sortingLayer); }
    // An unknown name is logged and draws on "Default".
    void SetSortingLayerName(std::string_view name);
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    DrawLayer Layer() const { return {sortingLayer, sortingOrder, DrawSpace::World}; }

    // Adds this renderer's items for the frame (only called while active and enabled).
    virtual void SubmitDraws(DrawList& list) = 0;

    void OnEnable() override;

protected:
    void EngineOnDisable() override;

private:
    friend class RenderSystem;
    int sortingLayer = SortingLayers::DEFAULT_ID;
    int sortingOrder = 0;
    int renderSlot = -1;
};

}  // namespace qv
