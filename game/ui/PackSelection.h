#pragma once
// The transformation-pack screen: browse the packs, buy one, play the chosen one. A pack's
// price also names its currency: above 1000 coins, 11 to 1000 diamonds; a pack priced 10 or
// less cannot be bought here. Browsing saves nothing; only play stores the choice.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

namespace sc {

class PackSelection : public Panel {
  SC_OBJECT(PackSelection, Panel)

  // The setting the packs are shown in; shown only while the screen is.
  Ref<GameObject> env;
  // One display per pack; index = pack index.
  std::vector<Ref<GameObject>> packs;
  std::vector<int> prices;
  Ref<Button> btn_Left;
  Ref<Button> btn_Right;
  Ref<Button> btn_Buy;
  Ref<Image> img_currency;
  Ref<Text> txtPrice;
  // [0] the coin symbol, [1] the diamond symbol.
  std::vector<Sprite> currency;

  static void Reflect(Reflector<PackSelection>& r) {
    r.Field("env", &PackSelection::env)
        .Field("packs", &PackSelection::packs)
        .Field("prices", &PackSelection::prices)
        .Field("btn_Left", &PackSelection::btn_Left)
        .Field("btn_Right", &PackSelection::btn_Right)
        .Field("btn_Buy", &PackSelection::btn_Buy)
        .Field("img_currency", &PackSelection::img_currency)
        .Field("txtPrice", &PackSelection::txtPrice)
        .Field("currency", &PackSelection::currency);
  }

  // The pack being viewed.
  int selected() const { return selected_; }

  void Right();
  void Left();
  void Refresh();
  void Buy();

  ID id() const override { return ID::PackSelection; }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Stores the viewed pack as the current one and loads the gameplay scene.
  void Play() override;

 private:
  int count() const { return static_cast<int>(packs.size()); }
  int selected_ = 0;
};

}  // namespace sc
