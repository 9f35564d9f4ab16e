#pragma once
// The player's control layout on the touch pads. A PadPlace marks one widget the player may
// move and resize (a pad button, the stick); it remembers the widget's authored place and
// size and applies the saved offset (Settings::PadOffset) and the control size on top of them.
// PadComfort sits on the gameplay screen: whenever the settings change, and each time the
// screen shows, it re-applies every PadPlace below it (hidden pads too) and the controls'
// opacity, so a change made on the settings screen is what the next frame of play shows.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/math/Vector2.h"

namespace sc {

class CanvasGroup;
class Joystick;
class RectTransform;
class Text;

class PadPlace : public Behaviour {
  SC_OBJECT(PadPlace, Behaviour)

  // The pad's and the widget's object names: the key of the saved offset.
  std::string pad;
  std::string button;
  // The authored anchored position and size (canvas units).
  Vector2 home;
  Vector2 homeSize;
  // The smallest side of the widget's own rect at any control size (0: none), so a pressed
  // button stays a comfortable target while its contents shrink with the player's choice.
  float minSide = 0;

  static void Reflect(Reflector<PadPlace>& r) {
    r.Field("pad", &PadPlace::pad)
        .Field("button", &PadPlace::button)
        .Field("home", &PadPlace::home)
        .Field("homeSize", &PadPlace::homeSize)
        .Field("minSide", &PadPlace::minSide);
  }

  PadPlace() { UseHooks(kNoHooks); }

  // Marks `widget` (which has a RectTransform) as movable, recording its place now.
  static PadPlace* Mark(GameObject* widget, const std::string& pad);

  // Where the widget goes for `offset` and `size` (1: authored), and puts it there, scaling
  // everything inside it (icons, label sizes, a stick's radius) by `size`.
  void Apply(Vector2 offset, float size);
  // Apply with the saved settings.
  void ApplySaved();

 private:
  struct Part {
    Ref<RectTransform> rect;
    Vector2 position, size;
  };
  struct Caption {
    Ref<Text> text;
    int fontSize;
  };
  void Capture();
  bool captured_ = false;
  std::vector<Part> parts_;
  std::vector<Caption> captions_;
  Ref<Joystick> stick_;
  float stickRadius_ = 0;
};

class PadComfort : public Behaviour {
  SC_OBJECT(PadComfort, Behaviour)

  PadComfort() { UseHooks(kLateUpdate); }

  void OnEnable() override;
  void LateUpdate() override;
  // Applies the saved layout, size and opacity to everything below now.
  void ApplyAll();

 private:
  int seen_ = -1;
};

}  // namespace sc
