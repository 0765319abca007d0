/*
 * Setup stops game time, and both WalkOut and cancel set the scale to 1, whatever it was before.
 * Exit quits without touching it.
 */
#include "game/screens/BackOptionDialog.h"

#include "engine/core/ApplicationControl.h"
#include "engine/core/Time.h"
#include "game/ui/DialogManager.h"

namespace quelvar {

void BackOptionDialog::Setup(std::shared_ptr<DialogParams> params) {
    qv::Time::SetTimeScale(0);
    BaseDialog::Setup(std::move(params));
}

void BackOptionDialog::WalkOut() { qv::Time::SetTimeScale(1); }

void BackOptionDialog::OnClickExit() { qv::ApplicationControl::Quit(); }

void BackOptionDialog::OnClickCancel() {
    qv::Time::SetTimeScale(1);
    DialogManager::Hide();
}

}  // namespace quelvar
