#pragma once
// The notice's parameters: a title, a text and what its OK button does after
// the notice has gone. Any screen or dialog may show a notice, so the
// parameters live with the dialog framework.
#include <functional>
#include <string>
#include <utility>

#include "game/ui/DialogParams.h"

namespace quelvar {

class NotifyDialogParam : public DialogParams {
public:
    NotifyDialogParam(std::string title_, std::string content_, std::function<void()> action_ = nullptr)
        : title(std::move(title_)), content(std::move(content_)), action(std::move(action_)) {}
    std::string title;
    std::string content;
    std::function<void()> action;
};

}  // namespace quelvar
