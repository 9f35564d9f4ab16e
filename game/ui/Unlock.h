#pragma once
// The unlock pop-up for a robot part: the price with its currency symbol and the part's icon.
// Its show operation arrives with the assembly screen, which is its only caller.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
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

  ID id() const override { return ID::Unlock; }
};

}  // namespace sc
