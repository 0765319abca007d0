/*
 * Setup binds the container afresh on each showing, whereas the scaling helper may run before any
 * Setup and therefore binds it itself when it is still unset.
 */
#include "game/ui/BaseDialog.h"

#include "engine/core/GameObject.h"
#include "game/ui/UiSeams.h"

namespace quelvar {

void BaseDialog::Setup(std::shared_ptr<DialogParams> /*params*/) {
    container = ViewContainerObject::BindTo(transform());
}

void BaseDialog::ScaleContainerByWidthRate() {
    if (!container) container = ViewContainerObject::BindTo(transform());
    if (ViewContainerObject* content = container.Get()) UiSeams::ScaleByWidthRate(content->transform());
}

}  // namespace quelvar
