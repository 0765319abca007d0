/*
 * Registers a scene whose one component counts its updates into the caller's RunState, which must
 * outlive the scene.
 */
#include "app/FrameCounterDemo.h"

#include "engine/core/Engine.h"

namespace quelvar::app {
namespace {
class FrameCounter : public qv::Component {
public:
    FrameCounter(int limit_, RunState& state_) : limit(limit_), state(state_) {}
    void Update() override {
        // Counts before comparing: a limit of 3 finishes on the third update, and 0 on the first.
        if (++state.framesCounted >= limit) state.finished = true;
    }

private:
    int limit;
    RunState& state;
};
}  // namespace

void RegisterFrameCounterDemo(qv::World& world, int framesToRun, RunState& state) {
    world.Scenes().Register("FrameCounter", 100, [framesToRun, &state](qv::World& w) {
        w.CreateObject("Counter")->AddComponent<FrameCounter>(framesToRun, state);
    });
}

}  // namespace quelvar::app
