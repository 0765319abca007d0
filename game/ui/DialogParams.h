#pragma once
// The parameter object handed to a dialog's Setup. Dialogs that need
// parameters derive their own and are always shown with one; the others are
// shown with null.
namespace quelvar {

class DialogParams {
public:
    virtual ~DialogParams() = default;
};

// Parameters of the two table entries that have no dialog class yet.
class GunDetailDialogParam : public DialogParams {
public:
    explicit GunDetailDialogParam(int gunID_ = 0) : gunID(gunID_) {}
    int gunID;
};

class MapItemDialogParam : public DialogParams {
public:
    explicit MapItemDialogParam(int mapID_ = 0) : mapID(mapID_) {}
    int mapID;
};

}  // namespace quelvar
