#pragma once
// Sends the frame's UI events in the input phase, before any Update of the
// frame, so every component sees this frame's presses and clicks in its own
// Update whatever the order in which the components were created.
//
//   frame N: input phase  -> touches applied, then each enabled UICamera,
//                            in the order they were enabled, sends its events
//            pending Starts, fixed steps, Update, ... (all see frame N's events)
//
// Cameras join when enabled and leave when disabled; a camera enabled while
// events are being sent sends its own from the next frame on.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace qv {

class UICamera;

class UIEventSystem final : public FrameSystem {
public:
    explicit UIEventSystem(World& world);
    void Add(UICamera& camera);
    void Remove(UICamera& camera);
    void RunPhase(FramePhase phase) override;
    std::size_t CameraCount() const { return cameras.size(); }

private:
    std::vector<Ref<UICamera>> cameras;
};

}  // namespace qv
