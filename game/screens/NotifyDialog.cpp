/*
 * Fills a notice from its parameters and holds the action until OK is pressed, when it runs at
 * most once per Setup.
 */
#include "game/screens/NotifyDialog.h"

#include "engine/core/Log.h"
#include "game/ui/DialogManager.h"
#include "game/ui/NotifyDialogParam.h"

namespace quelvar {

void NotifyDialog::Setup(std::shared_ptr<DialogParams> params) {
    auto param = std::dynamic_pointer_cast<NotifyDialogParam>(params);
    if (!param) {
        qv::Log::Error("[NotifyDialog] Shown without its NotifyDialogParam");
        // A reused dialog could otherwise still run the action of its previous showing.
        action = nullptr;
    } else {
        if (qv::UILabel* title = titleLb.Get()) title->SetText(param->title);
        if (qv::UILabel* content = contentLb.Get()) content->SetText(param->content);
        action = param->action;
    }
    BaseDialog::Setup(params);
}

void NotifyDialog::OnClickOk() {
    // Taken before hiding: the pool may hand this dialog out again at once.
    std::function<void()> then = std::move(action);
    // Moving from a std::function leaves its content unspecified, so it is emptied explicitly.
    action = nullptr;
    DialogManager::Hide();
    if (then) then();
}

}  // namespace quelvar
