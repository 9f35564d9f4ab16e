/*
 * Offers a locked robot part for coins, diamonds or a number of watched videos. Unlock::Show looks
 * the part up and branches on its currency: a video part goes to the WatchVideo offer, whose
 * reward runs CountVideo, while the other two fill this pop-up and leave the payment to its
 * _onComplete action. On either path the caller's onSuccess runs only once the part is unlocked or
 * bought.
 */
#include "game/ui/Unlock.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Sprite.h"
#include "game/core/Core.h"
#include "game/customisation/RobotFit.h"
#include "game/ui/Panel.h"
#include "game/ui/Shop.h"
#include "game/ui/WatchVideo.h"

namespace sc {

namespace {

using Type = Robot::Part::Type;

// Null when there is no Core yet or the robot index is out of range, so callers test one pointer.
const Robot::Part* PartOf(Type type, int robot) {
  const Core* core = Core::Inst();
  if (!core || robot < 0 || robot >= static_cast<int>(core->robots.size())) return nullptr;
  return core->robots[static_cast<size_t>(robot)].Find(type);
}

int Balance(Currency currency) {
  return currency == Currency::Coins ? Core::Coins() : Core::Diamonds();
}

void Tell(const std::string& title, const std::string& text) {
  if (PopUp* message = PopUp::Open(PopUp::ID::Message)) {
    if (message->Title) message->Title->text(title);
    if (message->Desc) message->Desc->text(text);
  }
}

// One more watched video toward a part priced in videos; the last one unlocks it.
void CountVideo(Type type, int robot, const Action& onSuccess) {
  const Robot::Part* part = PartOf(type, robot);
  // Checked again because the reward comes later than the offer, and the part may have been
  // unlocked in between.
  if (!part || Robot::Part::isUnlocked(type, robot)) return;
  const int watched = Robot::Part::getWatchedVideos(type, robot) + 1;
  Robot::Part::setWatchedVideos(type, robot, watched);
  const bool done = watched >= part->price;
  if (done) Robot::Part::Unlocked(type, robot);
  // One commit covers both the count and the unlock. With a price of 3, the third video stores 3
  // and the unlock together.
  KeyValueStore::Current().Commit();
  if (done) {
    if (onSuccess) onSuccess();
    return;
  }
  Tell("Keep watching", std::to_string(watched) + " of " + std::to_string(part->price) +
                            " videos watched for this part");
}

}  // namespace

void Unlock::Show(Type type, int robot, Action onSuccess) {
  const Robot::Part* part = PartOf(type, robot);
  if (!part || Robot::Part::isUnlocked(type, robot)) return;
  const Currency currency = part->currency;
  if (currency == Currency::Video) {
    // The captures are copies, since the reward runs after Show has returned.
    WatchVideo::Show([type, robot, onSuccess] { CountVideo(type, robot, onSuccess); });
    return;
  }
  if (currency != Currency::Coins && currency != Currency::Diamonds) return;

  auto* p = dynamic_cast<Unlock*>(PopUp::Open(ID::Unlock));
  if (!p) return;
  if (p->CoinsIcon) p->CoinsIcon->SetActive(currency == Currency::Coins);
  if (p->DiomandsIcon) p->DiomandsIcon->SetActive(currency == Currency::Diamonds);
  if (p->txtPrice) p->txtPrice->text(std::to_string(part->price));
  if (p->Desc) p->Desc->text(std::string("Unlock this robot's ") + detail::EnumToName(type) + "?");
  const int price = part->price;
  p->_onComplete = [type, robot, currency, price, onSuccess] {
    // The balance is read when yes is pressed, not when the pop-up opened, so coins earned or
    // spent meanwhile count.
    if (Balance(currency) < price) {
      // The shop opens while this pop-up is still up; the yes button's closing step then
      // leaves the shop on screen.
      Shop::Show(ShopTab(currency), Panel::active());
      return;
    }
    std::string why;
    if (!BuyPart(type, robot, &why)) {
      Log::Warning("Unlock : could not buy the part: " + why);
      return;
    }
    if (onSuccess) onSuccess();
  };
}

}  // namespace sc
