#include "game/screens/CoverFlowItem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/screens/CoverFlowTable.h"

namespace quelvar {

void CoverFlowItem::Awake() {
    mTrans = &transform();
    scale = transform().LocalScale();
}

void CoverFlowItem::Start() {
    // The card is put under the row after it was built, so the row is looked up here.
    qv::Transform* parent = transform().Parent();
    mParent = parent;
    if (parent == nullptr) return;
    if (CoverFlowTable* table = parent->gameObject().GetComponent<CoverFlowTable>()) {
        hTable = table;
        cellWidth = table->cellWidth;
        downScale = table->downScale;
    }
}

float CoverFlowItem::ScaleFactor(float offset, float width, float down) {
    if (width <= 0) return 1;
    const float d = std::clamp(std::fabs(offset), 0.0f, width);
    return (width - d * down) / width;
}

void CoverFlowItem::Update() {
    qv::Transform* row = mParent.Get();
    if (row == nullptr) return;
    if (CoverFlowTable* table = hTable.Get()) cellWidth = table->cellWidth;  // set by the view after creation
    const float factor = ScaleFactor(transform().LocalPosition().x + row->LocalPosition().x, cellWidth, downScale);
    transform().SetLocalScale({scale.x * factor, scale.y * factor, scale.z * factor});
}

}  // namespace quelvar
