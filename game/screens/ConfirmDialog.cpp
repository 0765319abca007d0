#include "game/screens/ConfirmDialog.h"

#include "engine/core/Log.h"
#include "game/base/SoundManager.h"
#include "game/screens/ConfirmDialogParam.h"
#include "game/ui/DialogManager.h"

namespace quelvar {

void ConfirmDialog::Setup(std::shared_ptr<DialogParams> params) {
    BaseDialog::Setup(params);
    auto param = std::dynamic_pointer_cast<ConfirmDialogParam>(params);
    if (!param) {
        qv::Log::Error("[ConfirmDialog] Shown without its ConfirmDialogParam");
        onOK = nullptr;
        return;
    }
    if (qv::UILabel* label = title.Get()) label->SetText(param->title);
    if (qv::UILabel* label = description.Get()) label->SetText(param->description);
    if (qv::UILabel* label = okLabel.Get()) label->SetText(param->okLabel);
    onOK = param->onOK;
}

void ConfirmDialog::OnOKButtonClick() {
    if (SoundManager* sound = SoundManager::instance()) sound->PlayAudioClick();
    // A copy: onOK hides this dialog, and the pool may hand it out again
    // (with a new onOK) before the call returns.
    if (std::function<void()> run = onOK) run();
}

void ConfirmDialog::OnCancelButtonClick() { DialogManager::Hide(); }

}  // namespace quelvar
