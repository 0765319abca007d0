#pragma once
// The crystal purchase confirmation's parameters: its texts, the purchase key
// of the ship (a key of the game manager's ship tables) and what runs with the
// ship's id once the ship is the player's.
#include <functional>
#include <string>
#include <utility>

#include "game/ui/DialogParams.h"

namespace quelvar {

class NotifyPuchaseDialogParam : public DialogParams {
public:
    NotifyPuchaseDialogParam(std::string title_, std::string content_, std::string purchaseId_,
                             std::function<void(int)> action_)
        : title(std::move(title_)),
          content(std::move(content_)),
          purchaseId(std::move(purchaseId_)),
          action(std::move(action_)) {}
    std::string title;
    std::string content;
    std::string purchaseId;
    std::function<void(int)> action;
};

}  // namespace quelvar
