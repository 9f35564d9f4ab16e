#include "content/ui/OpeningScreens.h"

#include "content/ui/Skin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/TapToContinue.h"

namespace sc::content {
namespace {

using namespace skin;

constexpr Vector2 kCentre{0.5f, 0.5f};
// Long enough to read the two lines, short enough not to be a wait (the loading screen that
// brought the scene has faded out before it starts counting).
constexpr float kDesertSeconds = 2.5f;

}  // namespace

void BuildSplashScreen(Transform* canvas) {
  Transform* t = Backdrop(canvas, "Splash")->transform();
  // Above the middle: the loading screen's message and bar sit across the middle while the
  // splash shows through its fade.
  MakeLabel(t, "Logo", "SHIFTCITY", kCentre, Vector2{0, 150}, Vector2{700, 110}, 84);
}

void BuildDesertScreen(Transform* canvas) {
  GameObject* screen = Backdrop(canvas, "Opening");
  // The whole screen is the tap target.
  auto* tap = screen->AddComponent<Button>();
  tap->targetGraphic(screen->GetComponent<Image>());
  screen->name("btn_Continue");
  auto* next = screen->AddComponent<TapToContinue>();
  next->btn_Continue = tap;
  next->seconds = kDesertSeconds;
  Transform* t = screen->transform();
  MakeLabel(t, "Story", "Somewhere in the desert, a machine wakes up", kCentre, Vector2{0, 40},
            Vector2{1000, 50}, 34);
  MakeLabel(t, "Hint", "Tap to continue", kCentre, Vector2{0, -60}, Vector2{600, 40}, 26,
            TextAnchor::MiddleCenter, Palette::TextDim);
}

}  // namespace sc::content
