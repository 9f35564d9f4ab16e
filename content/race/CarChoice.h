#pragma once
// The car-selection screen's widgets: a button per race car, the car's name, its three rating
// bars, its price and the buy button.
namespace sc {
class CarSelection;
}

namespace sc::content::race {

void BuildCarChoice(CarSelection* screen);

}  // namespace sc::content::race
