#include "game/ui/HUD.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/Settings.h"
#include "game/ui/Pause.h"

namespace sc {
namespace {

Ref<HUD>& InstRef() {
  static Ref<HUD> inst;
  return inst;
}

}  // namespace

HUD* HUD::Inst() { return InstRef().get(); }

void HUD::_Pause() { Pause::Show(true); }

void HUD::ShowScore(int score, int target) {
  if (CurrentScore) CurrentScore->text(std::to_string(score));
  if (RequiredScore) RequiredScore->text(std::to_string(target));
  if (Slider* bar = ScoreBar.get()) {
    const float progress =
        target > 0 ? std::clamp(static_cast<float>(score) / static_cast<float>(target), 0.f, 1.f)
                   : 1.f;
    bar->value(bar->minValue() + progress * (bar->maxValue() - bar->minValue()));
  }
}

Color HUD::HealthColour(bool colourBlind) {
  // Vermillion and sky blue keep apart in every kind of colour blindness; the usual red and
  // cyan do not for everyone.
  return colourBlind ? Color(0.84f, 0.37f, 0.f, 1.f) : Color(0.90f, 0.25f, 0.25f, 1.f);
}

Color HUD::StaminaColour(bool colourBlind) {
  return colourBlind ? Color(0.34f, 0.71f, 0.91f, 1.f) : Color(0.30f, 0.80f, 1.00f, 1.f);
}

namespace {

// The bar's fill and its icon (a child named "Icon", when there is one).
void Fill(Slider* bar, Color colour) {
  if (!bar) return;
  if (RectTransform* fill = bar->fillRect())
    if (auto* image = fill->gameObject()->GetComponent<Image>()) image->color(colour);
  if (Transform* icon = bar->transform()->Find("Icon"))
    if (auto* image = icon->gameObject()->GetComponent<Image>()) image->color(colour);
}

// The bar's value as a whole percentage; `last` keeps the number shown, so that the text is
// rewritten only when it changes (not every frame).
void ShowValue(Text* label, const Slider* bar, bool shown, int& last) {
  if (!label) return;
  label->gameObject()->SetActive(shown && bar);
  if (!shown || !bar) {
    last = -1;
    return;
  }
  const int value = static_cast<int>(std::lround(bar->normalizedValue() * 100));
  if (value == last) return;
  last = value;
  label->text(std::to_string(value));
}

// A hit shorter than this after the last one is felt as the same hit.
constexpr double kBuzzGap = 0.25;

}  // namespace

void HUD::ApplySettings() {
  seen_ = Settings::revision();
  const bool cb = Settings::ColourBlind();
  Fill(HealthBar.get(), HealthColour(cb));
  Fill(StaminaBar.get(), StaminaColour(cb));
  if (HealthMarks) HealthMarks->SetActive(cb);
}

void HUD::LateUpdate() {
  if (seen_ != Settings::revision()) ApplySettings();
  const bool cb = Settings::ColourBlind();
  ShowValue(HealthValue.get(), HealthBar.get(), cb, healthShown_);
  ShowValue(StaminaValue.get(), StaminaBar.get(), cb, staminaShown_);
  if (Slider* bar = HealthBar.get()) {
    const float health = bar->normalizedValue();
    const double now = Time::unscaledTimeAsDouble();
    if (lastHealth_ >= 0 && health < lastHealth_ - 0.005f && now - lastBuzz_ >= kBuzzGap) {
      Settings::Buzz(0.08f, 0.6f);
      lastBuzz_ = now;
    }
    lastHealth_ = health;
  }
}

void HUD::Awake() {
  Behaviour::Awake();
  InstRef() = this;
  if (btnPause)
    btnPause->onClick.AddListener([self = Ref<HUD>(this)] {
      if (self) self->_Pause();
    });
}

}  // namespace sc
