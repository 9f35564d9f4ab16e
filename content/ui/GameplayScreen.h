#pragma once
// The gameplay scene's in-game UI: the gameplay screen with one control pad per shape, and the
// HUD (score, target, health and stamina bars, pause, the fade panel).
//
// Every pad fills the safe area of the screen: the movement stick and the super-powers bottom
// left, the camera drag area over the right half, the actions bottom right, the transformation
// buttons in a row at the top centre under the HUD. Button objects, by pad (the same name on
// every pad that has the button, so a tap by name reaches the pad shown):
//   every pad      btn_Robot, btn_Car, btn_Truck, btn_Dino, btn_Fly  (all but the pad's own
//                  shape; they call the scene manager's TransformTo... actions)
//   robot          btn_Guns ("n"), btn_Laser ("m"), btn_Sprint ("Sprint"), btn_Skate,
//                  btn_Use (hidden until an interactable is near), btn_Kick, btn_Throw,
//                  btn_Tornado, btn_MultiTornado
//   car, truck     btn_Fire1 ("Fire1"), btn_Fire2 ("Fire2"), btn_Gas, btn_Brake, btn_Nitro
//   dinosaur       btn_Fire1, btn_Fire2, btn_Sprint, btn_FireBreath, btn_Bite
//   flyer          btn_Fire1, btn_Fire2, btn_Climb, btn_Descend, btn_Poison, btn_Swirl
//   HUD            btn_Pause
// The stick writes "Horizontal" and "Vertical", the camera area "Mouse X" and "Mouse Y".
namespace sc {
class GameObject;
class Manager;
class Menu;
class Transform;
}  // namespace sc

namespace sc::content {

// Builds the gameplay screen (registered on `menu`, hidden until a pad opens) and the HUD
// under `canvas`.
void BuildGameplayScreen(Menu* menu, Transform* canvas);
// The five pads under `screen` (hidden). Each button, the stick and the laser's charge carry a
// PadPlace, so the player's layout, size and opacity apply (PadComfort on the screen).
void BuildPads(Transform* screen);
// The pads alone under a bare root: the template the layout editor previews.
GameObject* BuildPadsTemplate();

// Once the scene manager exists: the pads' transformation buttons call its actions, and each
// pad becomes the `ui` of the manager's association for its shape (an entry is added for a
// shape that has none yet).
void ConnectGameplayScreen(Manager* manager);

// Where the pads' main widgets sit, for the builder and for checks of the drawn screen.
namespace pad_layout {

// A widget's centre in canvas units from a corner of the safe area (0 or 1 per axis: 0 0 is
// the bottom-left corner) and its diameter. Canvas units are screen pixels at the reference
// resolution; the canvas scales them by the geometric mean of the width and height ratios.
struct Spot {
  float cornerX, cornerY;
  float x, y;
  float size;
};

inline constexpr float kReferenceWidth = 1280.f;
inline constexpr float kReferenceHeight = 720.f;

inline constexpr Spot kJoystick{0, 0, 180, 180, 220};
inline constexpr Spot kMainAction{1, 0, -140, 150, 150};    // guns, Fire1
inline constexpr Spot kSecondAction{1, 0, -320, 100, 110};  // laser, Fire2
inline constexpr Spot kThirdAction{1, 0, -120, 330, 90};    // sprint, climb
inline constexpr Spot kFourthAction{1, 0, -275, 270, 90};   // skate, descend
inline constexpr Spot kUse{1, 0, -470, 110, 90};
// The first super-power; the others follow to its right, kPowerSpacing apart.
inline constexpr Spot kFirstPower{0, 0, 80, 410, 88};
inline constexpr float kPowerSpacing = 100.f;
// The middle of the transformation row; its buttons are kTransformSpacing apart.
inline constexpr Spot kTransformRow{0.5f, 1, 0, -150, 88};
inline constexpr float kTransformSpacing = 104.f;

// Car and truck: pedals (size is the width; kPedalHeight tall), fire buttons and nitro.
inline constexpr Spot kGas{1, 0, -85, 140, 110};
inline constexpr Spot kBrake{1, 0, -215, 105, 110};
inline constexpr float kGasHeight = 190.f, kBrakeHeight = 130.f;
inline constexpr Spot kCarFire1{1, 0, -360, 95, 110};
inline constexpr Spot kCarFire2{1, 0, -345, 250, 96};
inline constexpr Spot kNitro{1, 0, -130, 320, 96};

// HUD: the bars hang from the top-left corner (kBarWidth wide), pause from the top right.
inline constexpr Spot kHealthBar{0, 1, 250, -40, 26};
inline constexpr Spot kStaminaBar{0, 1, 250, -74, 16};
inline constexpr float kBarWidth = 300.f;
inline constexpr Spot kPause{1, 1, -60, -56, 88};

}  // namespace pad_layout
}  // namespace sc::content
