/*
 * Drives a recycling list by translating between data rows, counted upwards from 0, and real
 * indexes, which run downwards. Starting the list installs the item handler first, because placing
 * the rows already fills them; later scrolling reaches the owner's callback through the same
 * handler.
 */
#include "game/ui/WrapContentDynamic.h"

#include "engine/core/GameObject.h"

namespace quelvar {

void WrapContentDynamic::SetNumberOfRow(int numberRow) { minIndex = 1 - numberRow; }

void WrapContentDynamic::Install() {
    SetUp();
    onInitializeItem = [this](qv::GameObject& row, int wrapIndex, int realIndex) {
        onInitializeItem_sub(row, wrapIndex, realIndex);
    };
}

void WrapContentDynamic::StartWrap() {
    Install();
    StartCurAllItems();
}

void WrapContentDynamic::StartWrap(int index) {
    Install();
    PlaceRowsFrom(index);
}

void WrapContentDynamic::StartCurAllItems() { PlaceRowsFrom(0); }

void WrapContentDynamic::PlaceRowsFrom(int first) {
    qv::Transform& list = transform();
    const int rowCount = NumberOfRow();
    for (int k = 0; k < list.ChildCount(); ++k) {
        qv::Transform* row = list.GetChild(k);
        const int index = first + k;
        // With 10 data rows and 5 children, starting at 7 fills three children with rows 7, 8 and
        // 9 and hides the other two. A negative start hides leading children likewise.
        const bool hasData = index >= 0 && index < rowCount;
        row->gameObject().SetActive(hasData);
        if (!hasData) continue;
        const float z = row->LocalPosition().z;
        row->SetLocalPosition({0, -static_cast<float>(index) * itemSize, z});
        UpdateItem(*row, k);
    }
}

void WrapContentDynamic::onInitializeItem_sub(qv::GameObject& row, int /*wrapIndex*/, int realIndex) {
    if (!updateItemAtIndex) return;
    const int index = -realIndex;
    if (index < 0 || index >= NumberOfRow()) return;
    // A row that scrolled into the data's range from beyond it shows again.
    if (!row.ActiveSelf()) row.SetActive(true);
    updateItemAtIndex(row, index);
}

}  // namespace quelvar
