#pragma once
// Registers every scene and template of the game with the engine (once per process).
namespace sc::content {

void RegisterAll();

// The name of the scene a plain start opens: the splash scene (the scaffolding scenes are
// reached only by name).
const char* FirstScene();

// The game's start-up hooks, run once per process before the first scene loads: the job
// host, then the jobs that load the catalogue and start analytics, bring the ad networks up
// and create the sound manager and the pop-up manager once a scene is there.
void InstallStartupHooks();

}  // namespace sc::content
