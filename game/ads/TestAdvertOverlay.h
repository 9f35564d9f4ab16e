#pragma once
// Draws the simulators' full-screen test advert: a persistent top-most canvas with the
// network's name, the format, a countdown and a close button, shown while TestAdvertScreen
// holds an advert. The close button closes the advert (early: skipped); a tap elsewhere on it
// is the advert's click. Headless runs need none of this: the advert closes by itself.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace sc {

class Text;

class TestAdvertOverlay : public Behaviour {
  SC_OBJECT(TestAdvertOverlay, Behaviour)

  Ref<GameObject> pnl_Advert;
  Ref<Text> txt_Network;
  Ref<Text> txt_Format;
  Ref<Text> txt_Countdown;
  Ref<GameObject> btn_Close;

  // In the .cpp, where Text is complete.
  static void Reflect(Reflector<TestAdvertOverlay>& r);

  TestAdvertOverlay();

  // Main thread. Builds the overlay object (kept across scene loads) unless one exists.
  static TestAdvertOverlay* Create();
  static TestAdvertOverlay* Inst();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Whole seconds left on the advert's countdown (0 once it has run out).
  static int SecondsLeft(double endsAt, double now);
};

}  // namespace sc
