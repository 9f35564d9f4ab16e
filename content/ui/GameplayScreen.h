#pragma once
// The gameplay scene's in-game UI: the gameplay screen with one control pad per shape, and the
// HUD (score, target, health and stamina bars, pause).
namespace sc {
class Menu;
class Transform;
}  // namespace sc

namespace sc::content {

// Builds the gameplay screen (registered on `menu`) and the HUD under `canvas`.
void BuildGameplayScreen(Menu* menu, Transform* canvas);

}  // namespace sc::content
