#pragma once
// Registers every scene and template of the game with the engine (once per process).
namespace sc::content {

void RegisterAll();

// The name of the scene a plain start opens.
const char* FirstScene();

}  // namespace sc::content
