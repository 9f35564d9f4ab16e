/*
 * Runs the screen where the player looks through the race cars, buys one and takes it into a race.
 * A car button leads to ShowCar, which finds the car by its Index, keeps that number in active_
 * and redraws bars, name, price and buttons. Buy and Play act on active_ and store it as the
 * chosen car, which Configure reads back when it sets the screen up.
 */
#include "game/modes/CarSelection.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/services/KeyValueStore.h"
#include "game/core/Core.h"
#include "game/core/Loading.h"
#include "game/core/SavedKeys.h"
#include "game/modes/PlayerRaceCar.h"

namespace sc {

// A negative stored number reads as car 0, and the setter clamps the same way.
int CarSelection::RaceModeCar() {
  return std::max(0, KeyValueStore::Current().GetInt(SavedKeys::RaceModeCar, 0));
}
void CarSelection::RaceModeCar(int car) {
  KeyValueStore::Current().SetInt(SavedKeys::RaceModeCar, std::max(0, car));
}

void CarSelection::Awake() {
  Panel::Awake();
  for (size_t j = 0; j < buttons.size(); ++j)
    if (Button* b = buttons[j].get()) {
      Ref<CarSelection> self(this);
      // Each listener keeps its own copy of the button's position, since j has moved on by the
      // time of a click.
      const int car = static_cast<int>(j);
      b->onClick.AddListener([self, car] {
        if (CarSelection* s = self.get()) s->ShowCar(car);
      });
    }
  if (Button* b = btnBuy.get()) {
    Ref<CarSelection> self(this);
    b->onClick.AddListener([self] {
      if (CarSelection* s = self.get()) s->Buy();
    });
  }
}

void CarSelection::OnEnable() {
  if (env) env->SetActive(true);
}

void CarSelection::OnDisable() {
  if (env) env->SetActive(false);
}

void CarSelection::Configure(const std::string&) { ShowCar(RaceModeCar()); }

// Matches on the car's Index, not its place in the list; if two cars share an Index the first
// wins.
PlayerRaceCar* CarSelection::Find(int index) const {
  Core* core = Core::Inst();
  if (!core) return nullptr;
  for (const Ref<PlayerRaceCar>& c : core->RaceCars)
    if (c && c->Index == index) return c.get();
  return nullptr;
}

void CarSelection::ShowCar(int index) {
  PlayerRaceCar* car = Find(index);
  // An unknown index falls back to the car with Index 0. Only if that is missing too does the
  // screen stay as it was.
  if (!car) car = Find(0);
  if (!car) return;
  for (const Ref<GameObject>& c : cars)
    if (c) c->SetActive(false);
  // Takes the number from the car found, which differs from `index` after the fallback.
  active_ = car->Index;
  // The bars show each rating against the best of the catalogue.
  float best[3] = {1.f, 1.f, 1.f};
  if (Core* core = Core::Inst())
    for (const Ref<PlayerRaceCar>& c : core->RaceCars)
      if (const VehicleController* vc = c ? c->GetComponent<VehicleController>() : nullptr) {
        // Starting from 1 keeps the divisions below from dividing by zero. With a best top speed
        // of 240, a car of 180 fills its bar to 0.75.
        best[0] = std::max(best[0], vc->topSpeed);
        best[1] = std::max(best[1], vc->maxEngineTorque);
        best[2] = std::max(best[2], vc->downForce);
      }
  if (const VehicleController* vc = car->GetComponent<VehicleController>()) {
    const float values[3] = {vc->topSpeed / best[0], vc->maxEngineTorque / best[1],
                             vc->downForce / best[2]};
    for (size_t b = 0; b < bars.size() && b < 3; ++b)
      if (bars[b]) bars[b]->value(values[b]);
  }
  if (txtName) txtName->text(car->gameObject()->name());
  const bool owned = car->Unlocked();
  if (btnBuy) btnBuy->gameObject()->SetActive(!owned);
  if (btn_Next) btn_Next->gameObject()->SetActive(owned);
  if (txtPrice) txtPrice->text(owned ? "" : std::to_string(car->price));
  if (txtMessage) txtMessage->text("");
  // The catalogue may hold more cars than there are display objects, so the number is checked
  // against the list first.
  if (active_ >= 0 && active_ < static_cast<int>(cars.size()) && cars[size_t(active_)])
    cars[size_t(active_)]->SetActive(true);
}

void CarSelection::Buy() {
  PlayerRaceCar* car = Find(active_);
  if (!car) return;
  if (!car->Unlocked()) {
    const int coins = Core::Coins();
    if (coins < car->price) {
      const std::string why = "not enough coins: " + std::to_string(car->price) + " needed, " +
                              std::to_string(coins) + " held";
      Log::Info("CarSelection : " + car->gameObject()->name() + " not bought, " + why);
      if (txtMessage) txtMessage->text(why);
      // Returns before ShowCar, which would clear the message just set. Coins equal to the price
      // are enough and leave 0.
      return;
    }
    Core::Coins(coins - car->price);
    car->Unlocked(true);
  }
  // Bought (or owned already): it is the car the next race gives the player.
  RaceModeCar(car->Index);
  // Redraws the car so that the buy button gives way to btn_Next.
  ShowCar(car->Index);
}

void CarSelection::Play() {
  Panel::Play();
  RaceModeCar(active_);
  Loading::Load(SceneID::Race, 2.5f, AdFormat::APPOPENAD);
}

}  // namespace sc
