#pragma once
// The shop: a tabbed screen whose tabs and their content are scene data. Opened on a tab by
// Shop::Show, which also makes the screen it was opened from the back button's target.
//
// Coin and diamond packs are ShopItems: each sells one store product and, once the store says
// it was paid, credits its coins and diamonds through Core in the same frame. A failed or
// cancelled purchase changes no balance, and the message pop-up says so.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/Store.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/Panel.h"

namespace sc {

class Shop : public Panel {
  SC_OBJECT(Shop, Panel)

  Shop();

  // The tab switches; index = tab number: 0 coins, 1 diamonds, then the offers.
  std::vector<Ref<Toggle>> toggles;
  // Says that a purchase is waiting for the store (may be absent).
  Ref<Text> txtStatus;

  static void Reflect(Reflector<Shop>& r) {
    r.Field("toggles", &Shop::toggles).Field("txtStatus", &Shop::txtStatus);
  }

  // Opens the shop on tab `mode`. When another screen is active, `_parent` becomes the shop's
  // parent; opening the shop from the shop keeps the earlier one. A tab number without a
  // toggle leaves the tabs as they are.
  static void Show(int mode, Panel* _parent);

  // Sells `productId` through the store and credits `coins` and `diamonds` when it is paid,
  // then tells the player the outcome in the message pop-up. Needs no shop: an answer that
  // arrives after the player left the screen still pays. False when the store refused to start
  // (another purchase is waiting).
  static bool Purchase(const std::string& productId, int coins, int diamonds);
  // What the outcome message says, for the result of selling `coins` and `diamonds`.
  static std::string OutcomeTitle(const PurchaseResult& result);
  static std::string OutcomeText(const PurchaseResult& result, int coins, int diamonds);

  ID id() const override { return ID::Shop; }
  void Update() override;
};

// One pack of the shop: the product sold and what it gives. Its button (on the same object)
// buys it; the button is inert while any purchase waits for the store.
class ShopItem : public Behaviour {
  SC_OBJECT(ShopItem, Behaviour)

  std::string productId;
  int32_t coins = 0;
  int32_t diamonds = 0;

  static void Reflect(Reflector<ShopItem>& r) {
    r.Field("productId", &ShopItem::productId)
        .Field("coins", &ShopItem::coins)
        .Min(0)
        .Field("diamonds", &ShopItem::diamonds)
        .Min(0);
    r.Method("Buy", &ShopItem::Buy).Method("Reward", &ShopItem::Reward);
  }

  // Sells the product through the store.
  void Buy();
  // Gives the amounts without the store (the reward of a video), with the message pop-up.
  void Reward();
};

}  // namespace sc
