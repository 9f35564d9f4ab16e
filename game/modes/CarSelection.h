#pragma once
// The car-selection screen of the main menu, the way into Race mode: its play button (the
// panel's btn_Next) loads the race scene. The car browsing, rating bars and buying arrive with
// the race cars.
#include "game/ui/Panel.h"

namespace sc {

class CarSelection : public Panel {
  SC_OBJECT(CarSelection, Panel)

  ID id() const override { return ID::CarSelection; }
  // Loads the race scene with an app-open advert at the end of the bar.
  void Play() override;
};

}  // namespace sc
