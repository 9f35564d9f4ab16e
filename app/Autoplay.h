#pragma once
// A scripted player for --autoplay and --tap: before each frame it feeds the same input path
// a finger, a keyboard or a gamepad takes (named axes, pointer presses on UI objects), so
// autoplay exercises exactly what a player can do.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/HeadlessRunner.h"
#include "engine/math/Math.h"

namespace sc::app {

class ActivitiesAutoplay;
class CareerAutoplay;
class FootballAutoplay;
class MenuAutoplay;
class PopUpAutoplay;
class RaceAutoplay;
class SettingsAutoplay;
class ShapesAutoplay;
class SoakAutoplay;

// The Shapes scene has its own script (every shape switched to and fired), and so have the
// menus (a start at Splash, Desert or MainMenu: every main-menu screen opened and left by
// back); --play career|freeplay|race plays those modes from any scene (--play settings changes every
// setting on the settings screen, --play popups answers the pop-ups, --play football plays the
// penalty game in the gameplay scene); other scenes get the demo's round.
// --play activities enters and leaves each side activity of the city from the gameplay scene.
class Autoplay {
 public:
  explicit Autoplay(const RunnerOptions& options);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Call before Engine::Tick of frame `frame` (0 = the first).
  void BeforeFrame(int frame);
  // Lets go of everything still held.
  void Finish();
  int taps() const { return taps_; }

 private:
  struct Held {
    int pointer;
    Vector2 at;
    int releaseFrame;
  };
  void Press(int pointer, Vector2 at, int frame);
  void TapNamed(const std::string& object, int frame);

  bool autoplay_ = false;
  std::string tapObject_;
  int tapFrame_ = -1;
  std::vector<std::pair<std::string, int>> laterTaps_;
  int taps_ = 0;
  int source_ = 0;
  size_t nextButton_ = 0;
  std::vector<Held> held_;
  std::unique_ptr<ShapesAutoplay> shapes_;
  std::unique_ptr<MenuAutoplay> menu_;
  std::unique_ptr<CareerAutoplay> career_;
  std::unique_ptr<RaceAutoplay> race_;
  std::unique_ptr<SettingsAutoplay> settings_;
  std::unique_ptr<PopUpAutoplay> popUps_;
  std::unique_ptr<FootballAutoplay> football_;
  std::unique_ptr<SoakAutoplay> soak_;
  std::unique_ptr<ActivitiesAutoplay> activities_;
};

}  // namespace sc::app
