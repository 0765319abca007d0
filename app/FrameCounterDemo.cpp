#include "app/FrameCounterDemo.h"

#include "engine/core/Engine.h"

namespace quelvar::app {
namespace {
class FrameCounter : public qv::Component {
public:
    FrameCounter(int limit_, bool& finished_, int& counted_) : limit(limit_), finished(finished_), counted(counted_) {}
    void Update() override {
        if (++counted >= limit) finished = true;
    }

private:
    int limit;
    bool& finished;
    int& counted;
};
}  // namespace

void RegisterFrameCounterDemo(qv::World& world, int framesToRun, bool& finished, int& counted) {
    world.Scenes().Register("FrameCounter", 100, [framesToRun, &finished, &counted](qv::World& w) {
        w.CreateObject("Counter")->AddComponent<FrameCounter>(framesToRun, finished, counted);
    });
}

}  // namespace quelvar::app
