#pragma once
// A scripted player for the menus (--autoplay from Splash, Desert or MainMenu): it skips the
// first-run Desert screen with a tap, then walks every screen of the main menu through the
// same paths a finger and the back key take - taps on the screens' buttons (through the UI's
// event system) and the named button "Back" - and returns from each by back. It ends by
// buying the second transformation pack and playing it in the gameplay scene. It logs
// "panel: NAME" each time the screen it expects is shown, "popup: NAME" for pop-ups, and an
// error line when a step does not lead where it should, so a headless run's summary
// (log_errors) tells whether the menus work.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/Panel.h"

namespace sc {
class ScriptedInput;
}

namespace sc::app {

class MenuAutoplay {
 public:
  MenuAutoplay();
  ~MenuAutoplay();
  MenuAutoplay(const MenuAutoplay&) = delete;
  MenuAutoplay& operator=(const MenuAutoplay&) = delete;

  // Call before Engine::Tick of frame `frame` (0 = the first).
  void BeforeFrame(int frame);
  // Lets go of everything still held and logs how far the walk got.
  void Finish();

  // Steps whose expected screen was reached, and whether the whole walk is done.
  int stepsPassed() const { return passed_; }
  bool done() const;

 private:
  struct Step {
    std::string what;             // for the log: "tap btn_Play", "back"
    std::function<bool()> act;    // false: the step could not act (logged)
    std::function<bool()> check;  // the state the step leads to
    std::string reached;          // logged once check holds
  };
  void BuildScript();
  void AddPackWalk(const std::function<std::function<bool()>(std::string)>& tap,
                   const std::function<std::function<bool()>(Panel::ID)>& panel,
                   const std::function<std::string(Panel::ID)>& name);
  bool Ready() const;

  std::unique_ptr<ScriptedInput> input_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int waitFrames_ = 0;    // frames since the current step acted (-1: not acted yet)
  int settleFrames_ = 0;  // frames to wait before the next step acts
  bool desertTapped_ = false;
  bool fromOpening_ = false;
  bool started_ = false;
  int passed_ = 0;
  bool failed_ = false;
};

}  // namespace sc::app
