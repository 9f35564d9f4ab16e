#pragma once
// The rating request. The first three stars only record the rating; the fourth and fifth, and
// the rate button (rating 4), send the player to the game's store page, remember that under
// "RateUs" and close the pop-up.
#include <string>
#include <vector>

#include "game/ui/PopUp.h"

namespace sc {

class RateUs : public PopUp {
  SC_OBJECT(RateUs, PopUp)

  // The rating stars in order.
  std::vector<Ref<Button>> Stars;
  Ref<Button> btnRate;
  // The game's page in the app store (configuration).
  std::string storeURL;

  static void Reflect(Reflector<RateUs>& r) {
    r.Field("Stars", &RateUs::Stars)
        .Field("btnRate", &RateUs::btnRate)
        .Field("storeURL", &RateUs::storeURL);
  }

  // Whether the player has been sent to the store page (saved; true exactly when it holds 1).
  static bool HasRated();
  static void HasRated(bool value);

  // As a press of star `r` (0-based).
  void Rate(int r);
  // Index of the last star pressed (-1 before any).
  int rating() const { return rating_; }

  ID id() const override { return ID::RateUs; }
  void Awake() override;

 private:
  void SendToStore();
  int rating_ = -1;
};

}  // namespace sc
