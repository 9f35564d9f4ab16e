#pragma once
// The sounds of the player's shape, kept beside the sound manager and placed on the body in use
// every frame: the engine of the car and truck (pitch and volume follow the speed) with tyre
// skid when the body slides sideways and a roar when the boost lights, the flyer's rotor (pitch
// follows the engine force), footsteps of the robot and the dinosaur from the distance walked
// on the ground, the dinosaur's roar and fire-breath, every shot of the shape's weapons, the
// robot's laser (a charge when it is ready again, zaps while the beam is on), and the
// transformation whoosh when a change of shape begins. It only reads the shapes' state, so the
// shapes know nothing of it.
#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

namespace sc {

class Player;

class ShapeSounds : public Behaviour {
  SC_OBJECT(ShapeSounds, Behaviour)

  // Looping sources (spatial, on the body), and one-shot sources for the weapons, the feet and
  // the calls (roar, whoosh, laser charge): each plays at its own pitch, so a footstep's pitch
  // never bends a roar still sounding.
  Ref<AudioSource> Engine, Skid, Rotor, Fire, Shots, Steps, Calls;
  // Gun: the shots of the robot, car, truck and flyer (pitched by shape); Spit: the dinosaur's.
  AudioClipPtr CarEngine, TruckEngine, Whoosh, Roar, Gun, Spit, LaserCharge, LaserFire, DinoStep;
  // The car's and truck's boost.
  AudioClipPtr Nitro;
  // Alternate feet.
  AudioClipPtr RobotStep1, RobotStep2;
  // Metres walked per footstep.
  float robotStride = 1.7f;
  float dinoStride = 2.8f;

  ShapeSounds() { UseHooks(kLateUpdate); }

  static void Reflect(Reflector<ShapeSounds>& r);

  void LateUpdate() override;
  void OnDisable() override;

  // The engine's pitch for a speed in km/h (idle 0.6, rising to 2.1 at top speed).
  static float EnginePitch(float speedKmh, float topSpeedKmh);

 private:
  void Loop(AudioSource* s, const AudioClipPtr& clip, bool on, float volume, float pitch);
  void Shot(AudioSource* on, const AudioClipPtr& clip, float volume, float pitch = 1.0f);
  std::array<AudioSource*, 7> Sources() const;
  void Footsteps(Player& body, bool dino, float dt);
  void Weapons(Player& body);
  void LaserBeam(Player& body, float dt);
  void Dino(Player& body);
  void StopAll();

  Ref<Player> last_;
  float stride_ = 0.0f;
  int step_ = 0;
  float skid_ = 0.0f;
  float laserZap_ = 0.0f;
  bool laserWasEmpty_ = true;
  bool breathing_ = false;
  std::vector<int> shots_;  // per launcher of the body's weapons, as last seen
  bool paused_ = false;
  bool closeUp_ = false;
  bool boost_ = false;
  float baseTorque_ = 0.0f;  // the car's torque when it came into use, without the boost     // the
                             // transformation camera was on last frame
  double whooshAt_ = -10;    // game time of the last whoosh
};

}  // namespace sc
