/*
 * Fills the car-selection screen with its widgets and hands the ones that change later to the
 * CarSelection it is given. BuildCarChoice creates the widgets under the screen's transform and
 * stores them in the screen's fields and lists, while RatingBar makes one captioned bar out of a
 * track image, a fill image and a slider. The name, price and message texts start empty and the
 * bars start at zero, so nothing here shows a car's values yet.
 */
#include "content/race/CarChoice.h"

#include <string>

#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "game/modes/CarSelection.h"
#include "game/modes/RaceCars.h"

namespace sc::content::race {
namespace {

using namespace skin;

// A slider used purely as a gauge: it takes no input and no tint, and its images let touches
// through. It runs from 0 to 1, so a rating has to be scaled to that range.
Slider* RatingBar(Transform* parent, const char* name, const char* caption, float y, Color fill) {
  MakeLabel(parent, (std::string(name) + "Caption").c_str(), caption, Vector2{0.5f, 0.5f},
            Vector2{-430, y}, Vector2{200, 36}, 24, TextAnchor::MiddleRight);
  GameObject* obj = UiObject(name, parent);
  obj->GetComponent<RectTransform>()->SetAnchored(Vector2{0.5f, 0.5f}, Vector2{-180, y},
                                                  Vector2{280, 22});
  auto* track = obj->AddComponent<Image>();
  track->sprite(Sprite::Shape("pill"));
  track->color(Palette::Track);
  track->raycastTarget(false);
  GameObject* fillObj = UiObject("Fill", obj->transform());
  fillObj->GetComponent<RectTransform>()->SetStretched();
  auto* fillImage = fillObj->AddComponent<Image>();
  fillImage->sprite(Sprite::Shape("pill"));
  fillImage->color(fill);
  fillImage->raycastTarget(false);
  auto* slider = obj->AddComponent<Slider>();
  slider->interactable(false);
  slider->tintTarget(false);
  slider->fillRect(fillObj->GetComponent<RectTransform>());
  slider->maxValue(1.f);
  slider->value(0.f);
  return slider;
}

}  // namespace

void BuildCarChoice(CarSelection* screen) {
  Transform* t = screen->transform();
  for (int i = 0; i < RaceCars::kCount; ++i) {
    const std::string name = "btn_Car" + std::to_string(i);
    // Centres are 230 apart and buttons 210 wide, which leaves gaps of 20. The row -345, -115,
    // 115, 345 is centred for four cars; another count needs a new starting x.
    Button* b = MakeButton(t, name.c_str(), RaceCars::Spec(i).name, nullptr, Vector2{0.5f, 0.5f},
                           Vector2{-345.f + 230.f * static_cast<float>(i), -170}, Vector2{210, 88},
                           ButtonStyle::Secondary);
    screen->buttons.emplace_back(b);
  }
  screen->txtName = Ref<Text>(
      MakeLabel(t, "txtName", "", Vector2{0.5f, 0.5f}, Vector2{300, 130}, Vector2{360, 56}, 40));
  // The list order is speed, torque, down force; code that fills the bars by index depends on it.
  screen->bars.emplace_back(RatingBar(t, "barSpeed", "Top speed", 0, Color(0.2f, 0.8f, 0.3f)));
  screen->bars.emplace_back(RatingBar(t, "barTorque", "Torque", -40, Color(0.95f, 0.6f, 0.1f)));
  screen->bars.emplace_back(RatingBar(t, "barGrip", "Down force", -80, Color(0.3f, 0.6f, 1.f)));
  screen->txtPrice = Ref<Text>(
      MakeLabel(t, "txtPrice", "", Vector2{0.5f, 0.5f}, Vector2{300, 72}, Vector2{300, 44}, 32));
  screen->btnBuy = Ref<Button>(MakeButton(t, "btnBuy", "Buy", icon::Coin, Vector2{0.5f, 0.5f},
                                          Vector2{300, 0}, Vector2{220, 88}));
  screen->txtMessage = Ref<Text>(
      MakeLabel(t, "txtMessage", "", Vector2{0.5f, 0.5f}, Vector2{300, -62}, Vector2{380, 32}, 22));
}

}  // namespace sc::content::race
