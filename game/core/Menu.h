#pragma once
// The one menu object of every scene: the scene's panels and music. Before its first frame it
// plays the music and opens the panels the loading screen's parameters name, in order.
// MainMenu, Splash, InGame and RaceMenu are its kinds.
//
// It also answers the named button "Back" (Escape, the phone's back key, a gamepad's Back):
// a shown pop-up closes; otherwise the pause screen resumes, play (the gameplay screen, or no
// screen in a scene that has a pause screen) pauses without an advert, and on menu screens the
// information bar's back button acts. The named button "Pause" (P, a gamepad's Start) pauses
// and resumes play the same way, and does nothing in menus or while a pop-up is shown.
// Nothing happens while the loading screen is up.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "game/ui/Panel.h"

namespace sc {

class InfoBar;

class Menu : public Behaviour {
  SC_OBJECT(Menu, Behaviour)

  inline static constexpr const char* kBackButton = "Back";
  inline static constexpr const char* kPauseButton = "Pause";

  Menu();

  // Every panel of the scene; Panel::Get searches only this list.
  std::vector<Ref<Panel>> panels;
  AudioClipPtr Music;

  static void Reflect(Reflector<Menu>& r) {
    r.Field("panels", &Menu::panels).Field("Music", &Menu::Music);
  }

  // The current scene's menu (set when it is created); null once its scene is gone.
  static Menu* Inst();
  // The scene's information bar, registered by the bar itself.
  static InfoBar* info();
  static void info(InfoBar* bar);

  // What the back and pause keys do now (see above).
  static void Back();
  static void PauseKey();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // Resumes a shown pause screen or pauses play; false when neither applies.
  static bool TogglePause();
};

}  // namespace sc
