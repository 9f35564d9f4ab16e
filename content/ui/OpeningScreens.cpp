#include "content/ui/OpeningScreens.h"

#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sc::content {
namespace {

using namespace skin;

constexpr Vector2 kCentre{0.5f, 0.5f};
// Canvas units of each letterbox bar; the captions sit in the bottom one.
constexpr float kBarHeight = 92.f;

}  // namespace

void BuildSplashScreen(Transform* canvas) {
  Transform* t = Backdrop(canvas, "Splash")->transform();
  // Above the middle: the loading screen's message and bar sit across the middle while the
  // splash shows through its fade.
  MakeLabel(t, "Logo", "SHIFTCITY", kCentre, Vector2{0, 150}, Vector2{700, 110}, 84);
}

DesertScreen BuildDesertScreen(Transform* canvas) {
  DesertScreen out;
  // The whole screen is the tap target; it draws nothing itself, so the scene shows through.
  GameObject* screen = Stretched("btn_Continue", canvas);
  auto* hit = screen->AddComponent<Image>();
  hit->color(Color(0, 0, 0, 0));
  out.skip = screen->AddComponent<Button>();
  out.skip->targetGraphic(hit);
  out.skip->tintTarget(false);
  Transform* t = screen->transform();
  // Letterbox bars: the opening is a film, not play.
  for (int top = 0; top < 2; ++top) {
    GameObject* bar = UiObject(top ? "BarTop" : "BarBottom", t);
    auto* rt = bar->GetComponent<RectTransform>();
    rt->anchorMin(Vector2{0, top ? 1.f : 0.f});
    rt->anchorMax(Vector2{1, top ? 1.f : 0.f});
    rt->pivot(Vector2{0.5f, top ? 1.f : 0.f});
    rt->anchoredPosition(Vector2::zero());
    rt->sizeDelta(Vector2{0, kBarHeight});
    bar->AddComponent<Image>()->color(Color(0.02f, 0.02f, 0.03f, 1));
  }
  GameObject* caption = UiObject("Caption", t);
  caption->GetComponent<RectTransform>()->SetAnchored(
      Vector2{0.5f, 0.f}, Vector2{0, kBarHeight * 0.5f}, Vector2{1100, kBarHeight - 16});
  out.captionGroup = caption->AddComponent<CanvasGroup>();
  out.caption = MakeLabel(caption->transform(), "txt_Caption", "", kCentre, Vector2::zero(),
                          Vector2{1100, kBarHeight - 16}, 30);
  MakeLabel(t, "Hint", "Tap to skip", Vector2{1.f, 1.f}, Vector2{-120, -kBarHeight * 0.5f},
            Vector2{220, 36}, 22, TextAnchor::MiddleRight, Palette::TextDim);
  out.paused = UiObject("pnl_Paused", t);
  out.paused->GetComponent<RectTransform>()->SetAnchored(kCentre, Vector2::zero(),
                                                         Vector2{520, 150});
  out.paused->AddComponent<Image>()->color(Color(0.02f, 0.02f, 0.03f, 0.7f));
  MakeLabel(out.paused->transform(), "Title", "Paused", kCentre, Vector2{0, 22}, Vector2{480, 60},
            44);
  MakeLabel(out.paused->transform(), "Hint", "P to go on, tap to skip", kCentre, Vector2{0, -36},
            Vector2{480, 36}, 24, TextAnchor::MiddleCenter, Palette::TextDim);
  return out;
}

}  // namespace sc::content
