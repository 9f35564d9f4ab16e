#pragma once
// Walks the enabled canvases (lowest sorting order first, each tree in hierarchy order so
// later siblings draw on top) and paints their images and labels into a UiFrame: procedural
// sprite shapes, vector icons, fill amounts, tints, transparency groups, clipping under
// RectMask (scroll view viewports), and last the keyboard focus ring.
//
// The skin's sprite shapes are drawn here with their depth, in sizes that scale with the
// canvas (content/ui/Skin.h builds with them):
//   "panel"         a window: soft drop shadow, dark outline, a lighter top edge, a gentle
//                   top-to-bottom gradient
//   "titlebar"      the band across a panel's top: rounded top corners that sit inside the
//                   panel's outline, a highlight on top, a shadow under it
//   "button"        a rounded button standing on its own darker side; pressed it sinks onto
//                   it and darkens, disabled it turns grey and flat
//   "button-round"  the same as a disc (the touch pads' action buttons)
//   "icon:<name>"   a vector icon (IconGeometry.h)
// A skin button's state is its Selectable's, so its state tint is not applied on top; its
// children move with the face (down when pressed) and grey out with it when disabled.
// Light text gets a soft outline and shadow; every label is shrunk to fit its box.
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
  // What a subtree inherits from the skin button above it.
  struct Inherited {
    bool root = false;  // the root canvas itself: it covers parentRect whatever its own rect
    Rect parentRect;    // canvas units, origin at the bottom left
    float scale = 1;    // the root canvas's pixels per unit
    float alpha = 1;    // the transparency groups' alpha so far
    float offsetY = 0;  // pixels, down
    bool disabled = false;
    // The colour of the nearest opaque surface above (icons' details take it); alpha 0 when
    // there is none.
    Color backdrop{0, 0, 0, 0};
  };
  void Visit(UiPainter& painter, GameObject* obj, int screenHeight, Inherited inherited);
  void PaintFocus(UiPainter& painter, int screenHeight);
  FontAtlas* font_;
  int drawn_ = 0;
  std::vector<TextSpan> spans_;
};

}  // namespace sc::app
