#pragma once
// A confirmation with OK and cancel; its texts come from its parameters. OK
// plays the click sound and runs onOK, leaving the dialog open (the caller
// hides it); cancel hides it without running anything.
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/UILabel.h"
#include "game/ui/BaseDialog.h"

namespace quelvar {

class ConfirmDialog : public BaseDialog {
public:
    qv::Ref<qv::UILabel> title, description, okLabel;
    std::function<void()> onOK;

    void Awake() override { ScaleContainerByWidthRate(); }
    // Requires a ConfirmDialogParam.
    void Setup(std::shared_ptr<DialogParams> params) override;
    void OnOKButtonClick();
    void OnCancelButtonClick();
};

}  // namespace quelvar
