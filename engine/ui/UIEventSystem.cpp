#include "engine/ui/UIEventSystem.h"

#include <algorithm>

#include "engine/ui/UICamera.h"

namespace qv {

UIEventSystem::UIEventSystem(World& world) {
    world.AddPhaseSystem(FramePhase::Input, this);
}

void UIEventSystem::Add(UICamera& camera) {
    if (std::none_of(cameras.begin(), cameras.end(),
                     [&](const Ref<UICamera>& c) { return c.Get() == &camera; }))
        cameras.emplace_back(&camera);
}

void UIEventSystem::Remove(UICamera& camera) {
    // Only cleared here: the list may be being walked; RunPhase compacts it.
    for (Ref<UICamera>& c : cameras) {
        if (c.Get() == &camera) c.Reset();
    }
}

void UIEventSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // A handler may enable or disable a camera: walk a count taken first,
    // by index, and skip what has gone.
    const std::size_t count = cameras.size();
    for (std::size_t i = 0; i < count && i < cameras.size(); ++i) {
        UICamera* camera = cameras[i].Get();
        if (camera != nullptr && camera->IsActiveAndEnabled()) camera->SendEvents();
    }
    std::erase_if(cameras, [](const Ref<UICamera>& c) { return c.Get() == nullptr; });
}

}  // namespace qv
