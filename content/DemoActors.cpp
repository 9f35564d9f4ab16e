// The demo's stand-ins for the gameplay packages, which come later: a car that is a box body
// pushed by the input axes, a robot that is a stack of boxes walking on a capsule-like box,
// a pilot that switches between them, and a camera that follows the one in use.
#include <algorithm>
#include <cmath>

#include "content/DemoParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Text.h"

namespace sc::content::demo {
namespace {

// Heading on the ground plane, at unit length: (3, 5, 4) becomes (0.6, 0, 0.8). A vector pointing
// almost straight up or down leaves nothing to normalise (under 1e-4 long once flattened), so
// world forward is returned instead of dividing by nearly zero.
Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v.sqrMagnitude() > 1e-8f ? v.normalized() : Vector3::forward();
}

// The car: throttle on "Vertical", steering on "Horizontal", a boost on "Fire1".
class DemoCar : public Behaviour {
  SC_OBJECT(DemoCar, Behaviour)

 public:
  float acceleration = 14;  // m/s^2 at full throttle
  float turnRate = 2.2f;    // rad/s at full lock
  float grip = 0.15f;       // share of sideways speed removed per step
  float boost = 9;          // m/s added by one boost
  // Written by DemoPilot::SetSpeed. It scales the throttle only; the boost and the steering ignore
  // it.
  float speedFactor = 1;
  // Set by DemoPilot. When false the axes read as zero, but grip, damping and the engine sound
  // carry on, so an abandoned car rolls on and settles.
  bool controlled = true;
  Ref<ParticleSystem> exhaust;

  static void Reflect(Reflector<DemoCar>& r) {
    r.Field("acceleration", &DemoCar::acceleration)
        .Field("turnRate", &DemoCar::turnRate)
        .Field("grip", &DemoCar::grip)
        .Field("boost", &DemoCar::boost)
        .Field("speedFactor", &DemoCar::speedFactor)
        .Field("controlled", &DemoCar::controlled)
        .Field("exhaust", &DemoCar::exhaust);
  }
  DemoCar() { UseHooks(kFixedUpdate | kUpdate); }

  void Update() override {
    // The press is stored rather than acted on, because a frame can hold no physics step or
    // several; reading the button in FixedUpdate could miss it or apply it twice.
    if (controlled && Input::GetButtonDown("Fire1")) boostPending_ = true;
    // The engine note rises with speed.
    if (auto* hum = GetComponent<AudioSource>()) {
      const auto* body = GetComponent<Rigidbody>();
      const float speed = body ? body->velocity().magnitude() : 0.f;
      // 0.7 at rest, 1.2 at 9 m/s, and held at 2.5 from 32.4 m/s up.
      hum->pitch = std::clamp(0.7f + speed / 18.f, 0.5f, 2.5f);
      hum->volume = controlled ? 0.6f : 0.25f;
    }
  }

  // Works out one physics step from the velocity read at its start: push along the heading, cancel
  // sideways slip, set the turn, then spend a stored boost. Without a body nothing happens and the
  // boost stays stored.
  void FixedUpdate() override {
    auto* body = GetComponent<Rigidbody>();
    if (!body) return;
    const float throttle = controlled ? Input::GetAxis("Vertical") : 0.f;
    const float steer = controlled ? Input::GetAxis("Horizontal") : 0.f;
    // Flattened, so the push stays horizontal even when the car is pitched on a slope or in the
    // air.
    const Vector3 forward = Flat(transform()->forward());
    const Vector3 right = Flat(transform()->right());
    Vector3 v = body->velocity();
    // Acceleration mode leaves mass out, so `acceleration` holds whatever the body weighs.
    body->AddForce(forward * (throttle * acceleration * speedFactor), ForceMode::Acceleration);
    // Tyres: most sideways sliding is taken away each step.
    body->AddForce(right * (-Vector3::Dot(v, right) * grip), ForceMode::VelocityChange);
    // Signed: negative means rolling backwards, which flips the steering below as in a real car.
    const float speed = Vector3::Dot(v, forward);
    // The turn grows with speed up to 4 m/s, so a standing car can't spin on the spot. Full lock
    // at 2 m/s gives 2.2 * 0.5 = 1.1 rad/s, and at -2 m/s the same the other way.
    const float turn =
        steer * turnRate * std::clamp(std::abs(speed) / 4.f, 0.f, 1.f) * (speed < 0 ? -1.f : 1.f);
    Vector3 w = body->angularVelocity();
    // Yaw is set outright, so the car stops turning as soon as the steering is released. Pitch and
    // roll only lose a tenth per step, which lets the body still tilt over bumps.
    body->angularVelocity(Vector3{w.x * 0.9f, turn, w.z * 0.9f});
    if (boostPending_) {
      // Cleared on use, so one press gives one boost even if several steps run before the next
      // frame.
      boostPending_ = false;
      body->AddForce(forward * boost, ForceMode::VelocityChange);
      if (exhaust) exhaust->Emit(40);
      if (auto* sound = GetComponent<AudioSource>()) sound->PlayOneShot(BoostClip());
    }
  }

 private:
  // Set in Update, spent in the next FixedUpdate.
  bool boostPending_ = false;
};

// The robot: walks on "Vertical"/"Horizontal" relative to its heading, jumps on "Fire1".
class DemoRobot : public Behaviour {
  SC_OBJECT(DemoRobot, Behaviour)

 public:
  // In m/s, reached at once because the velocity is set, not pushed towards.
  float walkSpeed = 5;
  float turnRate = 2.5f;
  float jumpSpeed = 6;
  // Starts opposite to DemoCar's flag; DemoPilot keeps exactly one of the two true.
  bool controlled = false;

  static void Reflect(Reflector<DemoRobot>& r) {
    r.Field("walkSpeed", &DemoRobot::walkSpeed)
        .Field("turnRate", &DemoRobot::turnRate)
        .Field("jumpSpeed", &DemoRobot::jumpSpeed)
        .Field("controlled", &DemoRobot::controlled);
  }
  DemoRobot() { UseHooks(kFixedUpdate | kUpdate); }

  void Update() override {
    // Stored for the next physics step, as with the car's boost.
    if (controlled && Input::GetButtonDown("Fire1")) jumpPending_ = true;
  }

  // Steers by setting velocities directly, so the robot starts, stops and turns without inertia.
  // While not controlled its wanted speed is zero, so any sideways push is cancelled at the next
  // step.
  void FixedUpdate() override {
    auto* body = GetComponent<Rigidbody>();
    if (!body) return;
    const float move = controlled ? Input::GetAxis("Vertical") : 0.f;
    const float turn = controlled ? Input::GetAxis("Horizontal") : 0.f;
    Vector3 v = body->velocity();
    const Vector3 walk = Flat(transform()->forward()) * (move * walkSpeed);
    // Only the horizontal part is replaced. Keeping v.y lets gravity and a jump in progress run
    // on; writing 0 there would hold the robot in the air.
    body->velocity(Vector3{walk.x, v.y, walk.z});
    body->angularVelocity(Vector3{0, turn * turnRate, 0});
    if (jumpPending_) {
      // Cleared before the test below, so a press made while falling is dropped instead of firing
      // on landing.
      jumpPending_ = false;
      // A small vertical speed stands for being on the ground: falling at 3 m/s, the press does
      // nothing.
      if (std::abs(v.y) < 0.5f)
        body->AddForce(Vector3::up() * jumpSpeed, ForceMode::VelocityChange);
    }
  }

 private:
  bool jumpPending_ = false;
};

}  // namespace

// Switches between the car and the robot on "Fire2" (the second touch button): the body in use
// takes the input and its virtual camera goes live (the camera brain blends over to it). The
// camera axes ("Mouse X", "Mouse Y") swing both virtual cameras around their bodies. Shows
// which body is in use on the status label; the slider's value scales the car's engine.
class DemoPilot : public Behaviour {
  SC_OBJECT(DemoPilot, Behaviour)

 public:
  // BuildActors fills these references, apart from the label, which SetPilotStatus adds. Each is
  // tested before use, so the pilot also works with some of them unset.
  Ref<DemoCar> car;
  Ref<DemoRobot> robot;
  Ref<VirtualCamera> carView;
  Ref<VirtualCamera> robotView;
  Ref<Text> status;
  // SetSpeed is registered next to the fields so that it can be reached by name.
  static void Reflect(Reflector<DemoPilot>& r) {
    r.Field("car", &DemoPilot::car)
        .Field("robot", &DemoPilot::robot)
        .Field("carView", &DemoPilot::carView)
        .Field("robotView", &DemoPilot::robotView)
        .Field("status", &DemoPilot::status)
        .Method("SetSpeed", &DemoPilot::SetSpeed);
  }
  DemoPilot() { UseHooks(kUpdate); }

  // Brings the control flags, camera priorities and label into line with drivingCar_ before the
  // first switch.
  void Start() override { Apply(); }
  void Update() override {
    if (Input::GetButtonDown("Fire2")) {
      drivingCar_ = !drivingCar_;
      Apply();
    }
    // In degrees, 3 per unit of axis per frame. Both cameras share orbit_ and lift_, so the
    // viewing angle carries over when the body in use changes.
    orbit_ += Input::GetAxis("Mouse X") * 3.f;
    // The limits keep the car's camera offset between 2.5 and 12.5 high and the robot's between 1
    // and 11.
    lift_ = std::clamp(lift_ + Input::GetAxis("Mouse Y") * 0.3f, -2.f, 8.f);
    const Quaternion swing = Quaternion::Euler(0, orbit_, 0);
    // Rebuilt from the fixed base offset each frame, so rotation errors don't add up. An orbit of
    // 180 turns z = -11 into +11, the opposite side.
    if (carView) carView->followOffset = swing * Vector3{0, 4.5f + lift_, -11};
    if (robotView) robotView->followOffset = swing * Vector3{0, 3 + lift_, -7.5f};
  }
  void SetSpeed(float value) {
    if (car) car->speedFactor = value;
  }

 private:
  // The one place that turns drivingCar_ into effects, so flags, cameras and label can't disagree.
  // It must run after each change of drivingCar_.
  void Apply() {
    if (car) car->controlled = drivingCar_;
    if (robot) robot->controlled = !drivingCar_;
    VirtualCamera* live = drivingCar_ ? carView.get() : robotView.get();
    VirtualCamera* other = drivingCar_ ? robotView.get() : carView.get();
    // Only the order of the two numbers matters: the higher priority goes live. Both are written
    // each time, as the roles swap.
    if (live) live->priority = 20;
    if (other) other->priority = 10;
    if (status)
      status->text(drivingCar_ ? "Driving the car - FIRE2 to walk, F1 for help"
                               : "Walking the robot - FIRE2 to drive, F1 for help");
  }
  bool drivingCar_ = true;
  float orbit_ = 0, lift_ = 0;
};

// Builds car, robot, camera and virtual cameras first and the pilot last, since it refers to them.
// The pilot's object is returned so that the caller can attach the label with SetPilotStatus.
GameObject* BuildActors() {
  // The car: a body, a cabin and four wheels, one rigid body.
  GameObject* car = GameObject::Create("Car");
  car->transform()->position(Vector3{0, 1.2f, -6});
  Transform* ct = car->transform();
  // The same size as the chassis shape; the cabin and wheels stick out of this box.
  car->AddComponent<BoxCollider>()->size(Vector3{2, 0.8f, 4});
  MakeShape("Chassis", CubeMesh(), MakeMaterial("CarPaint", Color(0.85f, 0.12f, 0.1f)),
            Vector3{0, 0, 0}, Vector3{2, 0.8f, 4}, ct, false);
  MakeShape("Cabin", CubeMesh(), MakeMaterial("Glass", Color(0.55f, 0.75f, 0.9f)),
            Vector3{0, 0.7f, -0.3f}, Vector3{1.7f, 0.6f, 2}, ct, false);
  auto tyre = MakeMaterial("Tyre", Color(0.1f, 0.1f, 0.1f));
  for (int i = 0; i < 4; ++i) {
    // Bit 0 of i picks the side and the upper half the axle: 0 and 1 are the front wheels at z =
    // 1.3, 2 and 3 the rear ones, with odd numbers on the right.
    float x = i % 2 ? 1.05f : -1.05f, z = i < 2 ? 1.3f : -1.3f;
    MakeShape("Wheel", CubeMesh(), tyre, Vector3{x, -0.35f, z}, Vector3{0.35f, 0.7f, 0.7f}, ct,
              false);
  }
  auto* carBody = car->AddComponent<Rigidbody>();
  carBody->mass(900);
  carBody->drag(0.15f);
  carBody->angularDrag(2);
  auto* carDriver = car->AddComponent<DemoCar>();
  auto* hum = car->AddComponent<AudioSource>();
  hum->clip = HumClip();
  // DemoCar::Update changes only pitch and volume and never restarts the clip, so it has to loop.
  hum->loop = true;
  hum->volume = 0.6f;
  hum->Play();
  auto* trail = car->AddComponent<TrailRenderer>();
  trail->time = 1.2f;
  trail->startWidth = 0.6f;
  trail->endWidth = 0;
  trail->startColor = Color(1, 0.8f, 0.3f, 0.6f);
  trail->endColor = Color(1, 0.5f, 0.1f, 0);
  trail->material(MakeMaterial("Trail", Color(1, 0.8f, 0.3f, 0.6f)));
  GameObject* exhaust = GameObject::Create("Exhaust", ct);
  // The chassis reaches back to z = -2, so smoke starts just behind it; the half turn below points
  // the emitter's forward to the rear.
  exhaust->transform()->localPosition(Vector3{0, 0, -2.1f});
  exhaust->transform()->localRotation(Quaternion::Euler(0, 180, 0));
  auto* smoke = exhaust->AddComponent<ParticleSystem>();
  smoke->rateOverTime = 12;
  smoke->startLifetime = 1.2f;
  smoke->startSpeed = 2;
  smoke->startSize = 0.5f;
  smoke->startColor = Color(0.75f, 0.75f, 0.75f, 0.7f);
  smoke->colorOverLifetime = true;
  smoke->endColor = Color(0.6f, 0.6f, 0.6f, 0);
  smoke->endSizeMultiplier = 2.5f;
  smoke->shapeAngle = 15;
  smoke->shapeRadius = 0.2f;
  // Steady smoke keeps about 12 * 1.2 = 14 particles alive. Four boosts in quick succession add
  // 160, still under this cap.
  smoke->maxParticles = 200;
  carDriver->exhaust = smoke;

  // The robot: legs, torso, head and arms on one box body that does not tip over.
  GameObject* robot = GameObject::Create("Robot");
  // Half the collider's height of 2.2, so the feet start at y = 0.
  robot->transform()->position(Vector3{4, 1.1f, -6});
  auto* robotCollider = robot->AddComponent<BoxCollider>();
  robotCollider->size(Vector3{1, 2.2f, 0.8f});
  Transform* rt = robot->transform();
  auto steel = MakeMaterial("Steel", Color(0.55f, 0.6f, 0.7f));
  auto accent = MakeMaterial("Accent", Color(0.1f, 0.6f, 0.95f));
  MakeShape("Legs", CubeMesh(), steel, Vector3{0, -0.6f, 0}, Vector3{0.7f, 1, 0.5f}, rt, false);
  MakeShape("Torso", CubeMesh(), accent, Vector3{0, 0.35f, 0}, Vector3{1, 0.9f, 0.6f}, rt, false);
  MakeShape("Head", CubeMesh(), steel, Vector3{0, 0.95f, 0.05f}, Vector3{0.5f, 0.35f, 0.45f}, rt,
            false);
  MakeShape("Eye", CubeMesh(), MakeMaterial("Eye", Color(1, 0.9f, 0.2f)), Vector3{0, 0.98f, 0.29f},
            Vector3{0.36f, 0.08f, 0.02f}, rt, false);
  MakeShape("ArmL", CubeMesh(), steel, Vector3{-0.65f, 0.3f, 0}, Vector3{0.25f, 0.9f, 0.3f}, rt,
            false);
  MakeShape("ArmR", CubeMesh(), steel, Vector3{0.65f, 0.3f, 0}, Vector3{0.25f, 0.9f, 0.3f}, rt,
            false);
  auto* robotBody = robot->AddComponent<Rigidbody>();
  robotBody->mass(120);
  // Stops the robot from tipping. Rotation about y stays free, because DemoRobot turns it that
  // way.
  robotBody->constraints(RigidbodyConstraints::FreezeRotationX |
                         RigidbodyConstraints::FreezeRotationZ);
  auto* walker = robot->AddComponent<DemoRobot>();

  GameObject* cameraObject = GameObject::Create("Main Camera");
  // The tag is set only where the project has defined it.
  if (Tags::IsDefined("MainCamera")) cameraObject->tag("MainCamera");
  cameraObject->transform()->position(Vector3{0, 7, -18});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 60;
  camera->farClipPlane = 400;
  cameraObject->AddComponent<CameraBrain>()->blendTime(1.f);
  // Each camera follows and looks at the same body; the offset and the priority are what set the
  // two apart.
  auto view = [](const char* name, Transform* target, int priority) {
    auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
    v->follow = target;
    v->lookAt = target;
    v->priority = priority;
    return v;
  };
  // These priorities match drivingCar_ starting as true, so the car's view is live from the start.
  VirtualCamera* carView = view("vcam_Car", car->transform(), 20);
  VirtualCamera* robotView = view("vcam_Robot", robot->transform(), 10);
  // Equal to what DemoPilot::Update computes with no orbit or lift, so the view doesn't jump on
  // its first frame.
  carView->followOffset = Vector3{0, 4.5f, -11};
  robotView->followOffset = Vector3{0, 3, -7.5f};

  GameObject* pilotObject = GameObject::Create("Pilot");
  auto* pilot = pilotObject->AddComponent<DemoPilot>();
  pilot->car = carDriver;
  pilot->robot = walker;
  pilot->carView = carView;
  pilot->robotView = robotView;
  return pilotObject;
}

// A null pilot, or an object without DemoPilot, is ignored. The text itself is written by the next
// Apply, so call this before the pilot's Start if the label should be filled from the beginning.
void SetPilotStatus(GameObject* pilot, Text* status) {
  if (auto* p = pilot ? pilot->GetComponent<DemoPilot>() : nullptr) p->status = status;
}

}  // namespace sc::content::demo
