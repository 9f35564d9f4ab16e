#pragma once
// Walks the enabled canvases (lowest sorting order first, each tree in hierarchy order so
// later siblings draw on top) and paints their images and labels into a UiFrame: procedural
// sprite shapes, fill amounts, tints, transparency groups, and clipping under RectMask
// (scroll view viewports).
#include "app/platform/RenderFrame.h"
#include "app/platform/UiPainter.h"

namespace sc {
class GameObject;
}

namespace sc::app {

class FontAtlas;

class UiBuilder {
 public:
  explicit UiBuilder(FontAtlas* font) : font_(font) {}
  // Clears `ui` and fills it for a screen of `width` x `height` pixels.
  void Build(UiFrame& ui, int width, int height);
  // Images and labels painted by the last Build.
  int graphicsDrawn() const { return drawn_; }

 private:
  void Visit(UiPainter& painter, GameObject* obj, int screenHeight);
  FontAtlas* font_;
  int drawn_ = 0;
  std::vector<TextSpan> spans_;
};

}  // namespace sc::app
