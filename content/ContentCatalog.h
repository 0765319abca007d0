#pragma once
// The content's entry point: registers every picture, sound and object
// template, and the scenes of the game or of a demo.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace quelvar::content {

// Registers the assets and templates every run needs (once per process).
void RegisterAssets();
// Stops the picture and sound workers (what they have not begun is dropped,
// what runs is waited for). A program calls it before returning from main,
// so no worker runs while the process's statics are being destroyed.
void StopBackgroundWork();
// Registers the scenes of `demo` ("" for the game: "Boot", "Game", "MainMenu";
// "render"; "ui"; "bullets") and returns the name of the scene to load first, or "" for
// an unknown demo.
std::string RegisterScenes(qv::World& world, const std::string& demo);
// What an automation driver sees of the game: the current view, open dialogs,
// the profile's figures and the battle's (empty object outside the game).
nlohmann::json DescribeState(qv::World& world);
// Whether the shipped player bullet table has a weapon with this id (read
// from its file: the command line is checked before the game loads its tables).
bool IsPlayerWeapon(int id);
// True when the game could not start (a data table is missing); the reason has been logged.
bool StartupFailed(qv::World& world);

}  // namespace quelvar::content
