#pragma once
// The game's sounds, read from content/sounds (made by tools/sound) on first use and shared by
// every scene. A missing file logs its name once per call and gives null, which plays nothing.
#include "engine/audio/AudioClip.h"

namespace sc {
class GameObject;
}

namespace sc::content {

// Looping music of each scene: the menus, the city, the race, the desert and its opening
// cutscenes, and the boss fights.
AudioClipPtr MenuMusic();
AudioClipPtr GameMusic();
AudioClipPtr RaceMusic();
AudioClipPtr DesertMusic();
AudioClipPtr BossMusic();
// The short click every button plays.
AudioClipPtr ButtonClickClip();

// Gives a car that is not the player's shape its sounds: a positional horn on the car itself
// (an AIVehicle without one takes it) and, on a child, a looping engine whose pitch follows the
// car's speed (VehicleSound). `big`: the lower engine of a truck.
void AddVehicleSounds(GameObject* car, bool big = false);

// The kinds of body AddBodySounds knows.
enum class BodyKind { Robot, Dino, Flyer };
// Gives a body that is not the player's its sounds, on a child: footsteps for a robot or a
// dinosaur, a rotor that runs while the flyer is shown, and the shots of its weapons.
void AddBodySounds(GameObject* body, BodyKind kind);

}  // namespace sc::content
