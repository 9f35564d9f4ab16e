#pragma once
// "Shapes": a small city block where the player's controller from "Player/Controllers/0" starts
// as the robot and can switch to every shape with on-screen buttons, drive, walk, fly and fire
// at target crates. A test bed for the five bodies and their pads.

namespace sc::content {

inline constexpr const char* kShapesSceneName = "Shapes";

// Registers the scene (and the shot template it uses) once per process. The player templates
// must be registered too (RegisterAll does both).
void RegisterShapesScene();

}  // namespace sc::content
