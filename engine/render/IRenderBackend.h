#pragma once
// What draws a frame's list: the SDL backend on screen or into an image; the
// null backend keeps a pointer to the last list so tests can read it.
#include <cstdint>

#include "engine/render/DrawList.h"

namespace qv {

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    // Called once per frame with the list sorted (Sorted() is valid).
    virtual void Draw(const DrawList& list) = 0;
};

class NullRenderBackend : public IRenderBackend {
public:
    void Draw(const DrawList& list) override {
        last = &list;
        ++frames;
    }
    const DrawList* LastList() const { return last; }
    std::uint64_t Frames() const { return frames; }

private:
    const DrawList* last = nullptr;
    std::uint64_t frames = 0;
};

}  // namespace qv
