/*
 * Turns the state of the player's current body into sound, by watching it once a frame instead of
 * being told of events. LateUpdate handles pausing first, then the change of body, then moves the
 * sources to the body and runs the engine, rotor, footstep, weapon, laser and fire sounds.
 * Continuous sounds go through Loop and single cues through Shot. Cues fire on a difference from
 * the previous frame, so the remembered values must be reset whenever the body changes.
 */
#include "game/core/ShapeSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/packages/weapons/WeaponLauncher.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "game/core/Manager.h"
#include "game/shapes/ArmGun.h"
#include "game/shapes/HelicopterController.h"
#include "game/shapes/Laser.h"
#include "game/shapes/PlayerCar.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerDino.h"
#include "game/shapes/PlayerFly.h"
#include "game/shapes/PlayerRobot.h"

namespace sc {

void ShapeSounds::Reflect(Reflector<ShapeSounds>& r) {
  using S = ShapeSounds;
  r.Field("Engine", &S::Engine)
      .Field("Skid", &S::Skid)
      .Field("Rotor", &S::Rotor)
      .Field("Fire", &S::Fire)
      .Field("Shots", &S::Shots)
      .Field("Steps", &S::Steps)
      .Field("Calls", &S::Calls)
      .Field("CarEngine", &S::CarEngine)
      .Field("TruckEngine", &S::TruckEngine)
      .Field("Whoosh", &S::Whoosh)
      .Field("Roar", &S::Roar)
      .Field("Gun", &S::Gun)
      .Field("Spit", &S::Spit)
      .Field("Nitro", &S::Nitro)
      .Field("LaserCharge", &S::LaserCharge)
      .Field("LaserFire", &S::LaserFire)
      .Field("DinoStep", &S::DinoStep)
      .Field("RobotStep1", &S::RobotStep1)
      .Field("RobotStep2", &S::RobotStep2)
      .Field("robotStride", &S::robotStride)
      .Field("dinoStride", &S::dinoStride);
}

// The pitch runs from 0.6 at rest to 2.1 at top speed, and reversing sounds like driving forward.
// A top speed of 1 or less is replaced by 180, which also avoids dividing by zero. At 45 of 180
// km/h x is 0.25, its root 0.5, and the pitch 1.35.
float ShapeSounds::EnginePitch(float speedKmh, float topSpeedKmh) {
  const float top = topSpeedKmh > 1.0f ? topSpeedKmh : 180.0f;
  const float x =
      std::clamp(std::fabs(std::isfinite(speedKmh) ? speedKmh : 0.0f) / top, 0.0f, 1.0f);
  // Quick rise off idle, then flatter, as an engine climbing through its gears sounds overall.
  return 0.6f + 1.5f * std::sqrt(x);
}

// Meant to be called every frame: volume and pitch follow at once, but playback starts only when
// the clip changes or the source is not playing, so a running loop is not cut back to its
// beginning. A null clip counts as off.
void ShapeSounds::Loop(AudioSource* s, const AudioClipPtr& clip, bool on, float volume,
                       float pitch) {
  if (!s) return;
  if (!on || !clip) {
    // A paused source is stopped as well, so a later UnPause has no old loop to bring back.
    if (s->isPlaying() || s->isPaused()) s->Stop();
    return;
  }
  s->volume = std::clamp(volume, 0.0f, 1.0f);
  s->pitch = pitch;
  if (s->clip != clip || !s->isPlaying()) {
    s->clip = clip;
    s->loop = true;
    s->Play();
  }
}

void ShapeSounds::Shot(AudioSource* s, const AudioClipPtr& clip, float volume, float pitch) {
  if (!s || !clip || !s->isActiveAndEnabled()) return;
  s->pitch = pitch;
  s->PlayOneShot(clip, volume);
}

std::array<AudioSource*, 7> ShapeSounds::Sources() const {
  return {Engine.get(), Skid.get(), Rotor.get(), Fire.get(), Shots.get(), Steps.get(), Calls.get()};
}

// Only the four looping sources are stopped; single cues already started on the other three may
// ring out. Clearing breathing_ lets the roar sound again if the body comes back still breathing
// fire.
void ShapeSounds::StopAll() {
  for (AudioSource* s : {Engine.get(), Skid.get(), Rotor.get(), Fire.get()})
    if (s && (s->isPlaying() || s->isPaused())) s->Stop();
  breathing_ = false;
}

void ShapeSounds::OnDisable() {
  StopAll();
  Behaviour::OnDisable();
}

// Steps come from distance covered, not from the animation. With a stride of 2 and a speed of 4
// there is a step every half second.
void ShapeSounds::Footsteps(Player& body, bool dino, float dt) {
  const auto* walker = body.GetComponent<ThirdPersonController>();
  const Rigidbody* rb = body.GetComponent<Rigidbody>();
  Vector3 v = walker ? walker->velocity() : (rb ? rb->velocity() : Vector3::zero());
  v.y = 0.0f;
  const float speed = v.magnitude();
  // A body without a walking controller takes its speed from the rigidbody and counts as grounded.
  const bool grounded = !walker || walker->grounded();
  const float stride = dino ? dinoStride : robotStride;
  // The stride test is written as a negation so that a NaN fails it too; a zero stride must not
  // reach the fmod below.
  if (!grounded || speed < 0.4f || !(stride > 0.0f)) {
    stride_ = 0.5f * stride;  // the first step of a new walk comes after half a stride
    return;
  }
  stride_ += speed * dt;
  if (stride_ < stride) return;
  // The remainder is kept so the rhythm doesn't drift. A long frame gives one step however many
  // strides it covers: 5 with a stride of 2 leaves 1.
  stride_ = std::fmod(stride_, stride);
  // The pitch cycles through 0.94, 0.97, 1.00 and 1.03 so that steps don't sound identical. A
  // robot's two step clips alternate, and its volume reaches the 0.8 limit at a speed of 4.9.
  const float pitch = 0.94f + 0.03f * static_cast<float>(step_ % 4);
  if (dino)
    Shot(Steps.get(), DinoStep, 0.9f, pitch);
  else
    Shot(Steps.get(), step_ % 2 ? RobotStep2 : RobotStep1,
         std::clamp(0.45f + speed / 14.0f, 0.45f, 0.8f), pitch);
  ++step_;
}

// A shot is noticed as a rise in a launcher's count since the last frame, so several shots from
// one launcher within a frame make one sound. Missing launchers keep their slot as null, which
// holds the indices of shots_ in line.
void ShapeSounds::Weapons(Player& body) {
  // The launchers of the body's weapon controller, or the robot's arm guns without one.
  std::vector<const WeaponLauncher*> launchers;
  if (const auto* wc = body.GetComponent<WeaponController>())
    for (const Ref<WeaponLauncher>& l : wc->launchers) launchers.push_back(l.get());
  if (launchers.empty())
    if (auto* robot = dynamic_cast<PlayerRobot*>(&body))
      for (const ArmGun* g : {robot->LeftGun.get(), robot->RightGun.get()})
        launchers.push_back(g ? g->launcher.get() : nullptr);
  const ShapeID shape = body.shape();
  const bool dino = shape == ShapeID::Dino;
  float pitch = 1.0f;
  if (shape == ShapeID::Car) pitch = 0.86f;
  if (shape == ShapeID::Truck) pitch = 0.76f;
  if (shape == ShapeID::Fly) pitch = 1.12f;
  // -1 means that no count is known yet. The first frame after a change only records the counts;
  // otherwise a launcher that had already fired 12 times would sound at once.
  if (shots_.size() != launchers.size()) shots_.assign(launchers.size(), -1);
  for (size_t i = 0; i < launchers.size(); ++i) {
    const int shots = launchers[i] ? launchers[i]->shotCount() : -1;
    // A count that drops makes no sound and becomes the new base for comparison.
    if (shots_[i] >= 0 && shots > shots_[i])
      Shot(Shots.get(), dino ? Spit : Gun, dino ? 0.7f : 0.55f, pitch);
    shots_[i] = shots;
  }
}

void ShapeSounds::LaserBeam(Player& body, float dt) {
  auto* robot = dynamic_cast<PlayerRobot*>(&body);
  const Laser* laser = robot ? robot->laser.get() : nullptr;
  if (!laser) return;
  const bool beam = laser->laser && laser->laser->enabled();
  // The charge cue marks the change from empty to not empty. A change of body sets laserWasEmpty_,
  // so a robot that arrives with charge left plays it too.
  if (laserWasEmpty_ && !laser->empty()) Shot(Calls.get(), LaserCharge, 0.5f);
  laserWasEmpty_ = laser->empty();
  if (!beam) {
    // A zero timer makes the next beam sound on its first frame; while the beam stays on, the
    // sound repeats about every 0.35 seconds.
    laserZap_ = 0.0f;
    return;
  }
  laserZap_ -= dt;
  if (laserZap_ <= 0.0f) {
    Shot(Shots.get(), LaserFire, 0.6f);
    laserZap_ = 0.35f;
  }
}

void ShapeSounds::Dino(Player& body) {
  auto* dino = dynamic_cast<PlayerDino*>(&body);
  // Flames already marked for destruction count as gone. For a body that is not a dino this is
  // false, and the Loop call below then stops the fire sound.
  const bool breathing = dino && dino->fire && !dino->fire->gameObject()->destroyPending();
  if (breathing && !breathing_) Shot(Calls.get(), Roar, 0.8f, 1.05f);
  breathing_ = breathing;
  Loop(Fire.get(), breathing ? (Fire ? Fire->clip : nullptr) : nullptr, breathing, 0.8f, 1.0f);
}

void ShapeSounds::LateUpdate() {
  // Paused game, paused sounds: the looping sources would otherwise hum on under the pause
  // screen.
  const bool frozen = Time::timeScale() <= 0.0f;
  // Pause and UnPause are sent only on the frame where the state flips. While frozen the method
  // returns before any cue memory is updated, so comparisons carry on from the last running frame.
  if (frozen != paused_) {
    paused_ = frozen;
    for (AudioSource* s : Sources())
      if (s) frozen ? s->Pause() : s->UnPause();
  }
  if (frozen) return;

  // The transformation begins when its close-up camera comes on (the leaving body folds up
  // under it); where there is no such camera, the change of body is the cue.
  const double now = Time::timeAsDouble();
  bool closeUp = false;
  if (const Manager* m = Manager::Inst())
    if (const VirtualCamera* cam = m->TransformationCam.get())
      closeUp = cam->gameObject()->activeInHierarchy();
  if (closeUp && !closeUp_) {
    Shot(Calls.get(), Whoosh, 0.8f);
    whooshAt_ = now;
  }
  closeUp_ = closeUp;
  Player* body = PlayerController::active();
  if (body != last_.get()) {
    // This keeps one transformation from sounding twice: after a camera whoosh at 10 s, a new body
    // at 11 s is silent and one at 12 s whooshes. With no previous body, as for the first one,
    // neither cue plays.
    if (last_ && body && now - whooshAt_ > 1.5) Shot(Calls.get(), Whoosh, 0.8f);
    if (body && body->shape() == ShapeID::Dino && last_) Shot(Calls.get(), Roar, 0.7f);
    last_ = body;
    // What was remembered belongs to the old body. Its shot counts or engine torque, compared with
    // the new body's, could set off false cues.
    stride_ = 0.0f;
    skid_ = 0.0f;
    shots_.clear();
    baseTorque_ = 0.0f;
    boost_ = false;
    laserWasEmpty_ = true;
  }
  if (!body || !body->isActiveAndEnabled()) {
    StopAll();
    return;
  }
  const Vector3 at = body->transform()->position();
  for (AudioSource* s : Sources())
    if (s) s->transform()->position(at);

  const float dt = Time::deltaTime();
  const ShapeID shape = body->shape();
  auto* car = dynamic_cast<PlayerCar*>(body);
  const VehicleController* vc = car ? car->car.get() : nullptr;
  if (vc) {
    const float kmh = vc->speed();
    // The boost doubles the engine's torque (and lights the exhaust flames, where a car has
    // them); the torque is what every car has.
    if (!(baseTorque_ > 0.0f)) baseTorque_ = vc->maxEngineTorque;
    // The base torque is taken on the first frame with this car, and 1.5 lies midway between
    // normal and doubled. From a base of 600 the limit is 900, which a boost to 1200 passes.
    const bool boost = vc->maxEngineTorque > 1.5f * baseTorque_;
    if (boost && !boost_) Shot(Calls.get(), Nitro, 0.8f);
    boost_ = boost;
    // Engine volume grows from 0.32 at rest to 0.62 at 80 km/h and above; at 40 km/h it is 0.47.
    const float drive = std::clamp(std::fabs(kmh) / 80.0f, 0.0f, 1.0f);
    Loop(Engine.get(), shape == ShapeID::Truck ? TruckEngine : CarEngine, true,
         0.32f + 0.3f * drive,
         EnginePitch(kmh, vc->topSpeed) * (shape == ShapeID::Truck ? 0.85f : 1.0f));
    float slide = 0.0f;
    if (const Rigidbody* rb = body->GetComponent<Rigidbody>()) {
      const Vector3 v = rb->velocity();
      // Speed along the body's right axis is the sideways slip; rolling straight ahead adds
      // nothing to it.
      slide = std::fabs(Vector3::Dot(v, body->transform()->right()));
    }
    // Slip up to 3 is silent and 9 or more is full; 6 gives 0.5. The next line eases towards this,
    // closing a fifth of the gap in a 0.02 s frame, and its cap of 1 stops a long frame from
    // overshooting.
    const float want = std::clamp((slide - 3.0f) / 6.0f, 0.0f, 1.0f);
    skid_ += (want - skid_) * std::min(1.0f, dt * 10.0f);
    Loop(Skid.get(), Skid ? Skid->clip : nullptr, skid_ > 0.05f, skid_ * 0.7f, 1.0f);
  } else {
    // A body without a vehicle must switch these off itself, or the loops of the car before it
    // would play on.
    Loop(Engine.get(), nullptr, false, 0, 1);
    Loop(Skid.get(), nullptr, false, 0, 1);
  }
  if (auto* fly = dynamic_cast<PlayerFly*>(body)) {
    const HelicopterController* heli = fly->heli.get();
    // An engine force of 20 gives 0.5, so volume 0.575 and pitch 0.975; the cap of 1.2 is reached
    // at 48. Without a helicopter controller the rotor holds that same middle setting.
    const float force = heli ? std::clamp(heli->EngineForce() / 40.0f, 0.0f, 1.2f) : 0.5f;
    Loop(Rotor.get(), Rotor ? Rotor->clip : nullptr, true, 0.45f + 0.25f * force,
         0.8f + 0.35f * force);
  } else {
    Loop(Rotor.get(), nullptr, false, 0, 1);
  }
  if (shape == ShapeID::Robot || shape == ShapeID::Dino)
    Footsteps(*body, shape == ShapeID::Dino, dt);
  // These three run for every shape and test the body themselves. Dino in particular must run for
  // the others too, since that call is what silences the fire loop after a change of body.
  Weapons(*body);
  LaserBeam(*body, dt);
  Dino(*body);
}

}  // namespace sc
