/*
 * Assembles the loading screen as one object tree without a parent and returns its root. The
 * canvas, the Loading component and its CanvasGroup all sit on the root, while the bar and both
 * texts are handed to Loading through its fields, so it can update them without searching by name.
 */
#include "content/ui/LoadingScreen.h"

#include "content/ui/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Loading.h"

namespace sc::content {

GameObject* BuildLoadingScreen() {
  GameObject* root = Stretched("Loading", nullptr);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder(1000);  // above every screen and pop-up
  auto* loading = root->AddComponent<Loading>();
  loading->group = root->AddComponent<CanvasGroup>();

  // Added first, so it is drawn behind the bar and the texts.
  GameObject* background = Stretched("Background", root->transform());
  background->AddComponent<Image>()->color(Color{0.08f, 0.09f, 0.12f, 1.f});

  GameObject* bar = UiObject("Progress", root->transform());
  bar->GetComponent<RectTransform>()->SetAnchored(Vector2{0.5f, 0.5f}, Vector2{0, -60},
                                                  Vector2{800, 28});
  bar->AddComponent<Image>()->color(Color{0.2f, 0.22f, 0.28f, 1.f});
  GameObject* fill = Stretched("Fill", bar->transform());
  fill->AddComponent<Image>()->color(Color{1.f, 0.62f, 0.1f, 1.f});
  auto* slider = bar->AddComponent<Slider>();
  // Progress counts in whole percent from 0 to 100, so a fraction has to be multiplied by 100
  // before it is given to this slider.
  slider->minValue(0);
  slider->maxValue(100);
  slider->wholeNumbers(true);
  slider->fillRect(fill->GetComponent<RectTransform>());
  slider->interactable(false);
  loading->sdr_progress = slider;

  loading->txt_progress =
      Label("Percent", root->transform(), Vector2{0, -110}, Vector2{300, 40}, 28);
  loading->txt_progress->text("0 %");
  loading->txt_Message = Label("Message", root->transform(), Vector2{0, 20}, Vector2{600, 60}, 40);
  loading->txt_Message->text("Loading...");
  return root;
}

}  // namespace sc::content
