#pragma once
// The car-selection screen of the main menu, the way into Race mode. It shows one car of the
// catalogue's RaceCars at a time with its rating bars (top speed, engine torque, down force);
// an owned car offers the play button (btn_Next), another its price and the buy button.
#include <cstdint>
#include <vector>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

namespace sc {

class PlayerRaceCar;

class CarSelection : public Panel {
  SC_OBJECT(CarSelection, Panel)

  std::vector<Ref<Button>> buttons;  // button j shows car j
  std::vector<Ref<Slider>> bars;     // top speed, engine torque, down force (0..1 of the best)
  Ref<Button> btnBuy;
  Ref<Text> txtPrice;
  Ref<Text> txtName;
  // Why the shown car could not be bought ("not enough coins: ..."); empty otherwise.
  Ref<Text> txtMessage;
  std::vector<Ref<GameObject>> cars;  // display objects by car index
  Ref<GameObject> env;

  static void Reflect(Reflector<CarSelection>& r) {
    r.Field("buttons", &CarSelection::buttons)
        .Field("bars", &CarSelection::bars)
        .Field("btnBuy", &CarSelection::btnBuy)
        .Field("txtPrice", &CarSelection::txtPrice)
        .Field("txtName", &CarSelection::txtName)
        .Field("txtMessage", &CarSelection::txtMessage)
        .Field("cars", &CarSelection::cars)
        .Field("env", &CarSelection::env)
        .Method("ShowCar", &CarSelection::ShowCar)
        .Method("Buy", &CarSelection::Buy);
  }

  // "RaceModeCar": the car the race scene gives the player.
  static int RaceModeCar();
  static void RaceModeCar(int car);

  ID id() const override { return ID::CarSelection; }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Configure(const std::string& instruction) override;

  int ActiveCar() const { return active_; }
  // Shows the catalogue car whose Index is `index` (nothing happens for an unknown index).
  void ShowCar(int index);
  // Buys the shown car when the coins cover its price and makes it the chosen one; too few
  // coins change nothing and say so in txtMessage. A car already owned is chosen for free.
  void Buy();
  // Stores the shown car as the chosen one and loads the race scene with an app-open advert.
  void Play() override;

 private:
  PlayerRaceCar* Find(int index) const;
  int active_ = 0;
};

}  // namespace sc
