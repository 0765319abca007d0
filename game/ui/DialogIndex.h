#pragma once
// Every dialog by number. 0 to 2 are kept in the manager's table for their
// template names but have no dialog class and are never shown.
#include <string>

namespace quelvar {

enum class DialogIndex {
    None = -1,
    Loding = 0,
    GunDetailDialog = 1,
    MapItemDialog = 2,
    VictoryDialog = 3,
    NotifyDialog = 4,
    PauseDialog = 5,
    NotifyPurchaseDialog = 6,
    AlertPurchaseDialog = 7,
    BackOptionDialog = 8,
    ReviveDialog = 9,
    ConfirmDialog = 10,
    RateDialog = 11,
};

// The enumeration name ("NotifyDialog"), also the dialog's template name; a
// number outside the enumeration comes back as its digits.
std::string DialogIndexName(DialogIndex index);

}  // namespace quelvar
