#pragma once
// The in-game overlay of the gameplay scene: pause button, fade panel, health and stamina bars
// and the score labels. Player shapes, powers and bosses show, hide and fill its parts.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"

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

  static void Reflect(Reflector<HUD>& r) {
    r.Field("btnPause", &HUD::btnPause)
        .Field("fadePanel", &HUD::fadePanel)
        .Field("HealthBar", &HUD::HealthBar)
        .Field("StaminaBar", &HUD::StaminaBar)
        .Field("RequiredScore", &HUD::RequiredScore)
        .Field("CurrentScore", &HUD::CurrentScore)
        .Field("ScoreBar", &HUD::ScoreBar);
    r.Method("_Pause", &HUD::_Pause);
  }

  // The gameplay scene's HUD (set when it is created), or null once it is gone.
  static HUD* Inst();

  // Opens the pause screen and shows its advert.
  void _Pause();

  // The score labels (decimal numbers) and the bar's progress toward the target, full from
  // the target on; each part only where it exists.
  void ShowScore(int score, int target);

  void Awake() override;
};

}  // namespace sc
