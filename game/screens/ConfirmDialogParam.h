#pragma once
// The confirmation's parameters: its texts and what OK does. OK leaves the
// dialog open; the caller's onOK hides it (DialogManager::HideAndRun) before
// doing its work.
#include <functional>
#include <string>
#include <utility>

#include "game/ui/DialogParams.h"

namespace quelvar {

class ConfirmDialogParam : public DialogParams {
public:
    ConfirmDialogParam(std::string title_, std::string description_, std::function<void()> onOK_,
                       std::string okLabel_)
        : title(std::move(title_)),
          description(std::move(description_)),
          okLabel(std::move(okLabel_)),
          onOK(std::move(onOK_)) {}
    std::string title;
    std::string description;
    std::string okLabel;
    std::function<void()> onOK;
};

}  // namespace quelvar
