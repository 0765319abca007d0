#pragma once
// The loading picture a battle waits behind while pictures and sounds are
// still being made in the background (a cold first start, a player quicker
// than the workers): a dark screen with a progress bar that follows the share
// of the work done. When nothing is pending the battle loads as it always
// did, at the end of the frame that asked for it, and no picture is made.
//
//   frame N     LoadWhenReady(world, "Game"): everything in -> the scene
//               loads at the end of frame N; else the waiter is made, hidden
//   frame N+1   still waiting (generation took longer than a frame): the
//               picture shows, the bar at the share done so far
//   each frame  finished work is taken in (never waiting); the bar follows
//   frame M     all in: the bar full, the scene load asked for (end of
//               frame M); the picture goes with the frame's destroys
//
// Only runs that draw a window wait frame by frame (waitFrameByFrame): a
// headless run (tests, bots, seeded replays) loads at once and waits inside
// the load for what it needs, so its battle starts on the same frame
// however fast the workers are.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIProgressBar.h"

namespace qv {
class World;
}

namespace quelvar {

class LoadingPicture : public qv::Component {
public:
    static constexpr const char* OBJECT_NAME = "LoadingPicture";
    static constexpr int DEPTH = 1000;  // above every view and dialog
    static inline bool waitFrameByFrame = false;

    // Loads `scene` once the background work is in, behind the picture if
    // that takes longer than this frame. A second ask while one waits only
    // changes the scene it will load.
    static void LoadWhenReady(qv::World& world, std::string scene);
    // For a scene change that does its own loading (the menu shell's): true
    // while it must wait one more frame, behind the picture and its bar once
    // the wait outlasts this frame; false at once headless or when nothing is
    // pending. Loads nothing itself.
    static bool HoldWhileMaking(qv::World& world);
    // The waiter of the world, null when none waits.
    static LoadingPicture* Current(qv::World& world);

    bool Shown() const { return shown; }
    float Value() const;

    void Update() override;

private:
    void Show();

    std::string scene;
    bool shown = false;
    qv::Ref<qv::GameObject> picture;
    qv::Ref<qv::UIProgressBar> bar;
};

}  // namespace quelvar
