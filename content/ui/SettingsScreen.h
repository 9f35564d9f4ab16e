#pragma once
// The settings screen and its layout editor (game/ui/SettingsMenu.h), and the buttons that
// open it from the home and pause screens.
#include <string>

#include "engine/math/Vector2.h"

namespace sc {
class Button;
class GameObject;
class Transform;
}  // namespace sc

namespace sc::content {

// The path of the pads' template the layout editor previews (the gameplay screen's pads,
// built once and never live).
inline constexpr const char* kPadsTemplatePath = "UI/GameplayPads";

// Builds a settings screen for the scene being built: a root object with its own canvas,
// hidden until opened.
GameObject* BuildSettingsScreen();

// A button under `parent` that opens the settings screen, and the scene's settings screen
// itself (one such button per scene: home in the main menu, pause in the playing scenes).
Button* AddSettingsButton(Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                          bool round);

// One line of what is in effect now, for the end of a headless run: the mixer groups'
// volumes, the camera axes' scales, shake, vibration, graphics, the colour-blind HUD, and, in a
// playing scene, the control opacity and the robot's guns button's place and size:
// "music=0.70 effects=1.00 mouseX=1.25 mouseY=-1.25 shake=0.50 vibration=0 graphics=0
// resolution=0.60 colourblind=1 opacity=0.75 guns=-140,150 size=150".
std::string DescribeAppliedSettings();

}  // namespace sc::content
