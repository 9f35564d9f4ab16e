#pragma once
// The root of a UI tree: a screen-space overlay covering the whole screen.
//
// With scaleWithScreen the canvas scales its units so that the reference resolution fits the
// screen: the scale factor blends (logarithmically) between width/ref.width and
// height/ref.height by matchWidthOrHeight (0 = match the width, 1 = the height). Without it,
// constantScaleFactor is used. Canvases are drawn and hit in ascending sortingOrder (higher
// on top); canvases of equal order stack in the order they were enabled (later on top).
// A canvas below another enabled canvas is laid out and hit as part of the outer one.
//
// The screen size is a setting of the UI (the app sets it from its window; tests set it as
// they like); it starts at 1280 x 720.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sc {

class Canvas : public Behaviour {
  SC_OBJECT(Canvas, Behaviour)

  Vector2 referenceResolution{1280.f, 720.f};
  bool scaleWithScreen = true;
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1.f;

  static void Reflect(Reflector<Canvas>& r) {
    r.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("scaleWithScreen", &Canvas::scaleWithScreen)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("constantScaleFactor", &Canvas::constantScaleFactor)
        .Field("sortingOrder", &Canvas::sortingOrder_);
  }

  int sortingOrder() const { return sortingOrder_; }
  void sortingOrder(int value) { sortingOrder_ = value; }

  // Screen pixels per canvas unit (always > 0).
  float scaleFactor() const;
  bool isRootCanvas() const;

  static Vector2 screenSize();
  // Sizes below one pixel are refused with an error line.
  static void screenSize(Vector2 size);

  // The topmost enabled canvas on `obj` or above it; null when none.
  static Canvas* RootCanvasOf(const GameObject* obj);
  // Enabled root canvases, topmost first.
  static std::vector<Canvas*> RootCanvasesTopFirst();

  void OnEnable() override;
  void OnDisable() override;

 private:
  int sortingOrder_ = 0;
  uint64_t enableSequence_ = 0;
};

}  // namespace sc
