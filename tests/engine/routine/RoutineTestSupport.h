#pragma once
// Shared pieces of the routine tests: a host component, a probe for a
// coroutine's locals, and a few small routine bodies.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/routine/Routines.h"

namespace qv::routine_test {

constexpr float FRAME = 1.0f / 60.0f;

class Host : public Behaviour {};

// Lives in a routine body: the count says how many such bodies still hold
// their locals, so it drops to 0 only if the coroutine frames were destroyed.
class Alive {
public:
    explicit Alive(int& counter) : count(counter) { ++count; }
    ~Alive() { --count; }
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;

private:
    int& count;
};

// Notes "frame:what" lines, so order and timing read off one list.
class Journal {
public:
    explicit Journal(World& w) : world(w) {}
    void Note(const std::string& what) {
        lines.push_back(std::to_string(world.Time().frameCount) + ":" + what);
    }
    std::vector<std::string> lines;

private:
    World& world;
};

// Counts the frames it has run in, forever.
inline Routine Tick(int* frames, int* alive) {
    Alive guard(*alive);
    for (;;) {
        ++*frames;
        co_await NextFrame();
    }
}

inline void StepFrames(World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Step(FRAME);
}

}  // namespace qv::routine_test
