#pragma once
// The unlock pop-up for a robot part: the price with its currency symbol and the part's icon.
// The assembly screen's buy button opens it; its yes button pays and fits.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/customisation/Robot.h"
#include "game/ui/PopUp.h"

namespace sc {

class Unlock : public PopUp {
  SC_OBJECT(Unlock, PopUp)

  Ref<GameObject> CoinsIcon;
  Ref<GameObject> DiomandsIcon;
  Ref<Image> img;
  Ref<Text> txtPrice;

  static void Reflect(Reflector<Unlock>& r) {
    r.Field("CoinsIcon", &Unlock::CoinsIcon)
        .Field("DiomandsIcon", &Unlock::DiomandsIcon)
        .Field("img", &Unlock::img)
        .Field("txtPrice", &Unlock::txtPrice);
  }

  // Offers robot `robot`'s part of `type` for its price. Coins and diamonds: yes pays the price
  // (through BuyPart, which commits at once) and runs `onSuccess`; a short balance takes nothing
  // and opens the shop on the coin or diamond tab instead. Video: each watched video counts
  // toward the price (a number of videos) and the last one unlocks the part and runs
  // `onSuccess`. A free, owned or unknown part opens nothing.
  static void Show(Robot::Part::Type type, int robot, Action onSuccess);

  // The shop tab that sells `currency` (coins 0, diamonds 1).
  static int ShopTab(Currency currency) { return currency == Currency::Diamonds ? 1 : 0; }

  ID id() const override { return ID::Unlock; }
};

}  // namespace sc
