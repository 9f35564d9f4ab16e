#pragma once
// The scripted player of --play settings (from the main menu): opens the settings screen from
// home, changes every setting once with a tap, drags the robot's guns button 300 pixels left
// and 190 up in the layout editor and closes the screen, logging each step. A second run on the
// same save folder then shows the settings in effect (the "settings:" line of the summary).
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace sc::app {

class SettingsAutoplay {
 public:
  SettingsAutoplay();
  void BeforeFrame(int frame);
  void Finish();
  int done() const { return done_; }
  int steps() const { return static_cast<int>(steps_.size()); }

 private:
  struct Step {
    std::string tap;  // a button to tap, or empty for the drag
  };
  bool Tap(const std::string& name);
  bool Drag(int frame);
  std::vector<Step> steps_;
  size_t next_ = 0;
  int done_ = 0;
  int waitUntil_ = 0;
  int dragFrame_ = -1;
  Vector2 dragFrom_, dragAt_;
  bool finished_ = false;
};

}  // namespace sc::app
