#include "game/ui/DialogIndex.h"

namespace quelvar {

std::string DialogIndexName(DialogIndex index) {
    switch (index) {
        case DialogIndex::None:
            return "None";
        case DialogIndex::Loding:
            return "Loding";
        case DialogIndex::GunDetailDialog:
            return "GunDetailDialog";
        case DialogIndex::MapItemDialog:
            return "MapItemDialog";
        case DialogIndex::VictoryDialog:
            return "VictoryDialog";
        case DialogIndex::NotifyDialog:
            return "NotifyDialog";
        case DialogIndex::PauseDialog:
            return "PauseDialog";
        case DialogIndex::NotifyPurchaseDialog:
            return "NotifyPurchaseDialog";
        case DialogIndex::AlertPurchaseDialog:
            return "AlertPurchaseDialog";
        case DialogIndex::BackOptionDialog:
            return "BackOptionDialog";
        case DialogIndex::ReviveDialog:
            return "ReviveDialog";
        case DialogIndex::ConfirmDialog:
            return "ConfirmDialog";
        case DialogIndex::RateDialog:
            return "RateDialog";
    }
    return std::to_string(static_cast<int>(index));
}

}  // namespace quelvar
