#pragma once
// The F1 overlay: the controls, drawn over everything.
#include <string>
#include <vector>

#include "app/platform/RenderFrame.h"

namespace sc::app {

class FontAtlas;

class HelpOverlay {
 public:
  void Toggle() { visible_ = !visible_; }
  bool visible() const { return visible_; }
  void visible(bool on) { visible_ = on; }
  // Appends a dimmed panel with one line per entry ("key: what it does").
  void Append(UiFrame& ui, FontAtlas* font, const std::vector<std::string>& lines) const;

 private:
  bool visible_ = false;
};

}  // namespace sc::app
