/*
 * Turns store purchases and video rewards into coins and diamonds and tells the player what came
 * of them. ShopItem::Buy hands its amounts to Shop::Purchase, whose callback credits Core, logs
 * the new balance and opens the message pop-up. ShopItem::Reward takes the same credit, log and
 * message steps without the store. Shop::Update polls the store instead of being told, so the pack
 * buttons follow its busy state frame by frame.
 */
#include "game/ui/Shop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/core/Core.h"
#include "game/ui/PopUp.h"

namespace sc {

namespace {

// Amounts of zero or less are left out: 50 and 3 give "50 coins and 3 diamonds", 0 and 3 give "3
// diamonds", 0 and 0 give "nothing".
std::string Amounts(int coins, int diamonds) {
  std::string text;
  if (coins > 0) text = std::to_string(coins) + " coins";
  if (diamonds > 0) text += (text.empty() ? "" : " and ") + std::to_string(diamonds) + " diamonds";
  return text.empty() ? "nothing" : text;
}

void Tell(const std::string& title, const std::string& text) {
  if (PopUp* message = PopUp::Open(PopUp::ID::Message)) {
    if (message->Title) message->Title->text(title);
    if (message->Desc) message->Desc->text(text);
  }
}

}  // namespace

Shop::Shop() { UseHooks(kUpdate); }

void Shop::Show(int mode, Panel* _parent) {
  auto* shop = dynamic_cast<Shop*>(Panel::Get(ID::Shop));
  // Read before Panel::Open, while the screen the player came from is still the active one.
  Panel* current = Panel::active();
  if (shop && current && current != shop) shop->parent = _parent;
  Panel::Open(ID::Shop, "");
  if (!shop || mode < 0 || mode >= static_cast<int>(shop->toggles.size())) return;
  if (Toggle* tab = shop->toggles[static_cast<size_t>(mode)].get()) tab->isOn(true);
}

std::string Shop::OutcomeTitle(const PurchaseResult& result) {
  switch (result.outcome) {
    case PurchaseOutcome::Purchased:
      return "Thank you!";
    case PurchaseOutcome::Failed:
      return "Purchase failed";
    case PurchaseOutcome::Cancelled:
      return "Purchase cancelled";
  }
  // Reached only by an outcome value outside the cases above.
  return "Store";
}

std::string Shop::OutcomeText(const PurchaseResult& result, int coins, int diamonds) {
  switch (result.outcome) {
    case PurchaseOutcome::Purchased:
      return "You received " + Amounts(coins, diamonds);
    case PurchaseOutcome::Failed:
      return "The store could not take the payment.\nNothing was charged.";
    case PurchaseOutcome::Cancelled:
      return "Nothing was charged and your balance is unchanged.";
  }
  return {};
}

bool Shop::Purchase(const std::string& productId, int coins, int diamonds) {
  // The amounts are captured by value because the answer can arrive after the ShopItem that asked
  // is gone.
  return Store::Purchase(productId, [coins, diamonds](const PurchaseResult& result) {
    // Credits first, so the balance logged below already includes the purchase.
    if (result.outcome == PurchaseOutcome::Purchased) Core::Credit(coins, diamonds);
    Log::Info("Shop : " + result.productId + " " + detail::EnumToName(result.outcome) +
              (result.orderId.empty() ? "" : " as " + result.orderId) +
              (result.message.empty() ? "" : " (" + result.message + ")") + ", balance " +
              std::to_string(Core::Coins()) + " coins, " + std::to_string(Core::Diamonds()) +
              " diamonds");
    Tell(OutcomeTitle(result), OutcomeText(result, coins, diamonds));
  });
}

void Shop::Update() {
  const bool waiting = Store::busy();
  if (txtStatus) txtStatus->gameObject()->SetActive(waiting);
  for (ShopItem* item : gameObject()->GetComponentsInChildren<ShopItem>())
    if (auto* button = item->GetComponent<Button>()) button->interactable(!waiting);
}

void ShopItem::Buy() {
  if (!Shop::Purchase(productId, coins, diamonds))
    Log::Info("Shop : " + productId + " not started, another purchase is waiting for the store");
}

void ShopItem::Reward() {
  Core::Credit(coins, diamonds);
  Log::Info("Shop : video reward of " + Amounts(coins, diamonds));
  Tell("Congratulations", "You have received " + Amounts(coins, diamonds));
}

}  // namespace sc
