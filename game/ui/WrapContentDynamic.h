#pragma once
// A recycling list whose number of rows is known only at run time. The owner
// installs updateItemAtIndex once, and for each new data set calls
// SetNumberOfRow(count) and then StartWrap():
//
//   list->updateItemAtIndex = [this](qv::GameObject& row, int index) { Fill(row, data[index]); };
//   list->SetNumberOfRow(static_cast<int>(data.size()));
//   list->StartWrap();
//
// The list is vertical (its scroll view moves vertically) and runs downwards: the row objects (the component's
// children) sit at real indexes 0, -1, -2, ... and row k of the data is the
// one at real index -k. The callback hears zero-based data row numbers only.
// Row objects beyond the data (more rows than data) are hidden instead of
// being filled with an index the data does not have; a later, longer data set
// shows them again.
//
// Lifetime: nothing runs when the component starts; the list is idle until
// the owner's first StartWrap. The callback may outlive no object it captures:
// owners set it from their own Awake and the list dies with them.
#include <functional>

#include "engine/ui/UIWrapContent.h"

namespace quelvar {

class WrapContentDynamic : public qv::UIWrapContent {
public:
    // Fills one row object with the data row of that zero-based index.
    std::function<void(qv::GameObject& row, int index)> updateItemAtIndex;

    // The owner calls StartWrap when its data is ready.
    void Start() override {}

    // The list spans data rows 0 to numberRow - 1.
    void SetNumberOfRow(int numberRow);
    int NumberOfRow() const { return maxIndex - minIndex + 1; }
    // The base's set-up, then every row object filled from the top (row k
    // of the children is data row k).
    void StartWrap();
    // The same set-up, then the row objects filled from data row `index`.
    void StartWrap(int index);
    void StartCurAllItems();
    void onInitializeItem_sub(qv::GameObject& row, int wrapIndex, int realIndex);

private:
    void Install();
    // Puts child k at data row first + k and fills it (or hides it past the data).
    void PlaceRowsFrom(int first);
};

}  // namespace quelvar
