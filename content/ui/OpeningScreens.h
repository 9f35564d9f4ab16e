#pragma once
// The screens of the start-up scenes: the splash logo, and the first-run Desert scene's
// overlay for its opening cutscenes: letterbox bars with the captions in the bottom one, a
// "Tap to skip" hint, a pause card, and the full-screen tap target "btn_Continue" that skips.
namespace sc {
class Button;
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace sc

namespace sc::content {

struct DesertScreen {
  Button* skip = nullptr;
  Text* caption = nullptr;
  CanvasGroup* captionGroup = nullptr;
  GameObject* paused = nullptr;
};

void BuildSplashScreen(Transform* canvas);
DesertScreen BuildDesertScreen(Transform* canvas);

}  // namespace sc::content
