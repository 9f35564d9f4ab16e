#pragma once
// The main menu's 3D showroom, seen through the assembly and pack screens (they leave the menu
// background off): a lit stage with a turntable under the middle of the screen, the display
// robot of the assembly screen wearing the fitted parts, and one display per transformation
// pack with that pack's bodies in its sizes and finish. Each view brings its own camera pose
// (PreviewCamera), shown only while its screen is.
#include <vector>

namespace sc {
class GameObject;
class Transform;
}  // namespace sc

namespace sc::content {

struct Showroom {
  GameObject* stage = nullptr;
  // The assembly screen's robot: the turntable root (toggled with the screen) under which the
  // model's "Mesh.<type>" parts are found.
  Transform* robot = nullptr;
  // The pack screen's setting (PackSelection::env) and one display per pack inside it.
  GameObject* packsEnv = nullptr;
  std::vector<GameObject*> packDisplays;
  // The turntables the screens' drag areas turn.
  Transform* robotTurntable = nullptr;
  Transform* packTurntable = nullptr;
};

// Builds the showroom in the active scene, lit, with every view hidden.
Showroom BuildShowroom();

}  // namespace sc::content
