#pragma once
// The in-game overlay of the gameplay scene: pause button, fade panel, health and stamina bars
// and the score labels. Player shapes, powers and bosses show, hide and fill its parts.
//
// With the colour-blind-friendly setting (Settings::ColourBlind) the bars do not rely on their
// colours: each shows its value as a number and the health bar is cut into quarters, and the
// fills take colours that stay apart for every kind of colour blindness. A drop of the health
// bar (a hit) buzzes the device, unless vibration is off.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace sc {

class HUD : public Behaviour {
  SC_OBJECT(HUD, Behaviour)

  // Its click opens the pause screen with its advert (_Pause).
  Ref<Button> btnPause;
  // Full-screen fade overlay shown by the player shapes and the super-powers.
  Ref<GameObject> fadePanel;
  Ref<Slider> HealthBar;
  // Shown only while the robot shape is in use.
  Ref<Slider> StaminaBar;
  Ref<RichText> RequiredScore;
  Ref<RichText> CurrentScore;
  // Fills toward the target as the score grows (may be unset).
  Ref<Slider> ScoreBar;
  // Shown only with the colour-blind-friendly setting: the bars' values and the health bar's
  // quarter marks (each may be unset).
  Ref<Text> HealthValue;
  Ref<Text> StaminaValue;
  Ref<GameObject> HealthMarks;

  static void Reflect(Reflector<HUD>& r) {
    r.Field("btnPause", &HUD::btnPause)
        .Field("fadePanel", &HUD::fadePanel)
        .Field("HealthBar", &HUD::HealthBar)
        .Field("StaminaBar", &HUD::StaminaBar)
        .Field("RequiredScore", &HUD::RequiredScore)
        .Field("CurrentScore", &HUD::CurrentScore)
        .Field("ScoreBar", &HUD::ScoreBar)
        .Field("HealthValue", &HUD::HealthValue)
        .Field("StaminaValue", &HUD::StaminaValue)
        .Field("HealthMarks", &HUD::HealthMarks);
    r.Method("_Pause", &HUD::_Pause);
  }

  // The gameplay scene's HUD (set when it is created), or null once it is gone.
  static HUD* Inst();

  // Opens the pause screen and shows its advert.
  void _Pause();

  // The score labels (decimal numbers) and the bar's progress toward the target, full from
  // the target on; each part only where it exists.
  void ShowScore(int score, int target);

  // The fills' colours, by the colour-blind setting.
  static Color HealthColour(bool colourBlind);
  static Color StaminaColour(bool colourBlind);

  HUD() { UseHooks(kLateUpdate); }
  void Awake() override;
  void LateUpdate() override;

 private:
  void ApplySettings();
  int seen_ = -1;
  float lastHealth_ = -1;
  double lastBuzz_ = -1;
  int healthShown_ = -1, staminaShown_ = -1;
};

}  // namespace sc
