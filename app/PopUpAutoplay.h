#pragma once
// A scripted player for the pop-ups, the shop and the pause screen (--play popups, from
// MainMenu on a fresh save): it buys robot parts through the unlock pop-up until a part is out
// of reach (the shop opens on its coin tab), buys coins through the simulated store (run with
// --store buy,fail,cancel,buy: one success, one failure, one cancel), asks the pack screen for
// a pack it cannot pay (the dialogue sends it to the shop), watches videos for the shop's
// free coins (a video every time), the hot deal (once a run) and the VIP bundle (once ever),
// buys the pack and plays it, pauses (time scale 0) and resumes, leaves through pause's home
// button, rates the game and declines the exit offer. "popups-again" is the second run on the
// same save: the VIP bundle sells without a video, the hot deal asks for one again.
//
// Every step is a tap through the UI's event system or the back key, as a finger and a
// keyboard do; the log says "popups: ..." each time a step reaches what it should, and an
// error line when one does not, so the run's log_errors tells whether it all worked.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sc {
class ScriptedInput;
}

namespace sc::app {

class PopUpAutoplay {
 public:
  explicit PopUpAutoplay(bool again);
  ~PopUpAutoplay();
  PopUpAutoplay(const PopUpAutoplay&) = delete;
  PopUpAutoplay& operator=(const PopUpAutoplay&) = delete;

  void BeforeFrame(int frame);
  void Finish();
  bool done() const { return next_ >= steps_.size(); }

 private:
  struct Step {
    std::string what;
    std::function<bool()> act;
    std::function<bool()> check;
    std::string reached;
  };
  void Add(std::string what, std::function<bool()> act, std::function<bool()> check,
           std::string reached);
  void BuildFirstRun();
  void BuildSecondRun();

  std::unique_ptr<ScriptedInput> input_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int waitFrames_ = -1;
  int settleFrames_ = 0;
  bool started_ = false;
  bool failed_ = false;
  int passed_ = 0;
  // Set by a check that found something plainly wrong (and logged it): the walk stops there.
  std::shared_ptr<bool> abort_ = std::make_shared<bool>(false);
};

}  // namespace sc::app
