#include "game/ui/View.h"

namespace quelvar {

void View::Setup(std::shared_ptr<ViewParams> /*viewParams*/) {
    container = ViewContainerObject::BindTo(transform());
}

void View::SwitchingView() {
    if (!onSwitchingView) return;
    // A copy: the callback may replace itself while it runs.
    const std::function<void()> action = onSwitchingView;
    action();
}

bool View::PreWalkIn() {
    SetupBasicComponents();
    return true;
}

}  // namespace quelvar
