#include "engine/packages/vehicles/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/packages/vehicles/MobileButtons.h"
#include "engine/packages/vehicles/VehicleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletAccess.h"
#include "engine/physics/detail/WorldImpl.h"

namespace sc {
namespace detail {
namespace {

inline btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }

// Wheel rays skip the car's own chassis and trigger volumes; anything else with a contact
// response is road. Bullet's default caster only accepts rigid bodies, which would make the
// wheels fall through static colliders.
class ChassisRaycaster final : public btVehicleRaycaster {
 public:
  ChassisRaycaster(btCollisionWorld& world, const btCollisionObject* self)
      : world_(world), self_(self) {}

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct Callback final : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& a, const btVector3& b, const btCollisionObject* self)
          : ClosestRayResultCallback(a, b), self(self) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self || !obj->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
      }
      const btCollisionObject* self;
    } cb(from, to, self_);
    detail::RayTest(world_, from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

 private:
  btCollisionWorld& world_;
  const btCollisionObject* self_;
};

// The vehicle's action in the world, run inside Bullet's step. Game code may rebuild, remove
// or freeze the chassis body between our FixedUpdate and the step (another component's
// FixedUpdate); the step must then leave the car alone instead of touching a deleted or
// massless body. The check reads the body's actor without flushing the world, which must not
// change while Bullet steps.
class GuardedVehicle final : public btActionInterface {
 public:
  GuardedVehicle(btRaycastVehicle& vehicle, Rigidbody& body, btRigidBody* chassis)
      : vehicle_(vehicle), body_(&body), chassis_(chassis) {}

  void updateAction(btCollisionWorld* world, btScalar dt) override {
    Rigidbody* b = body_.get();
    PhysicsActor* a = b ? PhysicsAccess::actor(*b) : nullptr;
    if (!a || !a->inWorld || !a->dynamic || a->rigid() != chassis_) return;
    vehicle_.updateAction(world, dt);
  }
  void debugDraw(btIDebugDraw*) override {}

 private:
  btRaycastVehicle& vehicle_;
  Ref<Rigidbody> body_;
  btRigidBody* chassis_;
};

}  // namespace

// The Bullet side of one car: its vehicle action on the engine's world. The raycaster, the
// vehicle and its action live inside this record, made once with the controller: a pooled car
// that is hidden and shown again gets a new chassis body each time, and building the vehicle
// anew in place then costs no heap allocation (Bullet's own arrays come from its kept blocks).
struct VehiclePhysics {
  btDiscreteDynamicsWorld* world = nullptr;
  btRigidBody* chassis = nullptr;
  std::optional<ChassisRaycaster> raycaster;
  std::optional<btRaycastVehicle> vehicle;
  std::optional<GuardedVehicle> action;
  float radius[4] = {0.35f, 0.35f, 0.35f, 0.35f};

  ~VehiclePhysics() { Remove(); }
  bool built() const { return vehicle.has_value(); }
  void Remove() {
    if (action && world) world->removeAction(&*action);
    action.reset();
    vehicle.reset();
    raycaster.reset();
    chassis = nullptr;
  }
};

}  // namespace detail

namespace {

constexpr int kWheels = 4;
constexpr float kMsToKmh = 3.6f;

// Bullet scales suspension forces by the chassis mass; our springs are in N/m per wheel.
void Tune(btWheelInfo& w, const WheelCollider& wc, float chassisMass) {
  const JointSpring s = wc.suspensionSpring();
  w.m_suspensionStiffness = s.spring / chassisMass;
  w.m_wheelsDampingCompression = s.damper / chassisMass;
  w.m_wheelsDampingRelaxation = s.damper / chassisMass;
  w.m_maxSuspensionTravelCm = wc.suspensionDistance() * 100.f;
  w.m_maxSuspensionForce = 50.f * chassisMass * 9.81f;
  // Bullet's single friction coefficient; the sideways curve's stiffness scales a tyre grip of
  // 1.2 (dry asphalt).
  w.m_frictionSlip = 1.2f * wc.sidewaysFriction().stiffness;
}

}  // namespace

VehicleController::VehicleController() : physics_(std::make_unique<detail::VehiclePhysics>()) {
  UseHooks(kFixedUpdate);
}
VehicleController::~VehicleController() = default;

void VehicleController::Reflect(Reflector<VehicleController>& r) {
  r.Field("frontLeftWheel", &VehicleController::frontLeftWheel)
      .Field("frontRightWheel", &VehicleController::frontRightWheel)
      .Field("rearLeftWheel", &VehicleController::rearLeftWheel)
      .Field("rearRightWheel", &VehicleController::rearRightWheel)
      .Field("wheelModels", &VehicleController::wheelModels)
      .Field("driveType", &VehicleController::driveType)
      .Field("maxEngineTorque", &VehicleController::maxEngineTorque)
      .Field("brakeTorque", &VehicleController::brakeTorque)
      .Field("engineBrakeTorque", &VehicleController::engineBrakeTorque)
      .Field("maxSteerAngle", &VehicleController::maxSteerAngle)
      .Field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle)
      .Field("topSpeed", &VehicleController::topSpeed)
      .Field("reverseTopSpeed", &VehicleController::reverseTopSpeed)
      .Field("downForce", &VehicleController::downForce)
      .Field("rollInfluence", &VehicleController::rollInfluence)
      .Field("gears", &VehicleController::gears)
      .Field("canControl", &VehicleController::canControl)
      .Field("engineRunning", &VehicleController::engineRunning_)
      .Field("gasInput", &VehicleController::gasInput)
      .Field("brakeInput", &VehicleController::brakeInput)
      .Field("steerInput", &VehicleController::steerInput)
      .Field("handbrakeInput", &VehicleController::handbrakeInput)
      .Method("StartEngine", &VehicleController::StartEngine)
      .Method("KillEngine", &VehicleController::KillEngine)
      .Method("SetCanControl", &VehicleController::SetCanControl);
}

AIDriver* VehicleController::driver() const { return driver_.get(); }

void VehicleController::FillDefaultGears() {
  static constexpr float kRatios[] = {2.2f, 1.6f, 1.25f, 1.0f, 0.85f};
  static constexpr float kShare[] = {0.25f, 0.45f, 0.65f, 0.85f, 1.0f};
  gears.clear();
  for (int i = 0; i < 5; ++i) gears.push_back(Gear{kRatios[i], topSpeed * kShare[i]});
}

void VehicleController::Awake() {
  body_ = GetComponent<Rigidbody>();
  if (!body_) {
    body_ = gameObject()->AddComponent<Rigidbody>();
    body_->mass(1200.f);
  }
  if (!driver_) driver_ = GetComponent<AIDriver>();
  Ref<WheelCollider>* slots[kWheels] = {&frontLeftWheel, &frontRightWheel, &rearLeftWheel,
                                        &rearRightWheel};
  if (!frontLeftWheel && !frontRightWheel && !rearLeftWheel && !rearRightWheel) {
    // Unassigned wheels: the first four wheel colliders below the car, in FL FR RL RR order.
    auto found = GetComponentsInChildren<WheelCollider>(true);
    for (size_t i = 0; i < found.size() && i < kWheels; ++i) *slots[i] = found[i];
  }
  valid_ = true;
  for (auto* s : slots) valid_ = valid_ && static_cast<bool>(*s);
  if (!valid_)
    Log::Error("VehicleController on '" + name() +
               "': needs four wheel colliders; it will not drive");
  if (gears.empty()) FillDefaultGears();
}

void VehicleController::OnEnable() { VehicleSystem::Inst().Add(this); }

void VehicleController::OnDisable() {
  if (physics_) physics_->Remove();
  VehicleSystem::Inst().Remove(this);
}

void VehicleController::OnDestroy() { physics_.reset(); }

void VehicleController::ReadPlayerInput() {
  const float v = Input::GetAxis("Vertical");
  float gas = Mathf::Max(v, 0.f);
  float brake = Mathf::Max(-v, 0.f);
  if (MobileButtons* mb = VehicleSystem::Inst().mobileButtons.get()) {
    gas = Mathf::Max(gas, mb->gasInput());
    brake = Mathf::Max(brake, mb->brakeInput());
  }
  gasInput = gas;
  brakeInput = brake;
  steerInput = Input::GetAxis("Horizontal");
  handbrakeInput = Input::GetButton("Jump") ? 1.f : 0.f;
}

void VehicleController::FixedUpdate() {
  if (!valid_ || !body_ || !body_->isActiveAndEnabled()) return;
  const float dt = Time::deltaTime();
  if (canControl) {
    if (AIDriver* d = driver_.get(); d && d->isActiveAndEnabled()) {
      d->Drive(*this);
    } else if (VehicleSystem::Inst().activePlayerVehicle.get() == this) {
      ReadPlayerInput();
    }
  } else {
    gasInput = 0.f;
    handbrakeInput = 1.f;
  }
  Apply(dt);
}

void VehicleController::Apply(float dt) {
  Rigidbody& rb = *body_;
  btRigidBody* chassis = rb.isKinematic() ? nullptr : detail::BulletBody(rb);
  if (!physics_) return;  // destroyed
  detail::VehiclePhysics& p = *physics_;
  if (!chassis) {  // kinematic or out of the world: a vehicle action would divide by zero mass
    p.Remove();
    return;
  }
  if (p.chassis != chassis || !p.built()) {
    p.Remove();
    p.world = &detail::BulletWorld();
    p.chassis = chassis;
    p.raycaster.emplace(*p.world, chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    p.vehicle.emplace(tuning, chassis, &*p.raycaster);
    p.vehicle->setCoordinateSystem(0, 1, 2);
    chassis->setActivationState(DISABLE_DEACTIVATION);
    const WheelCollider* wheels[kWheels] = {frontLeftWheel.get(), frontRightWheel.get(),
                                            rearLeftWheel.get(), rearRightWheel.get()};
    const Quaternion inv = Quaternion::Inverse(transform()->rotation());
    const Vector3 com = rb.worldCenterOfMass();
    const float mass = rb.mass();
    for (int i = 0; i < kWheels; ++i) {
      const WheelCollider& wc = *wheels[i];
      const Vector3 world = wc.transform()->TransformPoint(wc.center());
      const Vector3 local = inv * (world - com);
      p.radius[i] = Mathf::Max(wc.radius(), 0.05f);
      btWheelInfo& w = p.vehicle->addWheel(btVector3(local.x, local.y, local.z),
                                           btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           wc.suspensionDistance(), p.radius[i], tuning, i < 2);
      Tune(w, wc, mass);
    }
    p.action.emplace(*p.vehicle, rb, chassis);
    p.world->addAction(&*p.action);
  }
  btRaycastVehicle& v = *p.vehicle;

  // State as of the last step. The suspension's impulses come after Bullet integrates gravity, so
  // the vertical velocity read between steps carries about g x dt even at rest: speed is measured
  // in the car's plane.
  const Vector3 vel = rb.velocity();
  const Vector3 up = transform()->up();
  forwardSpeed_ = Vector3::Dot(vel, transform()->forward());
  speed_ = (vel - up * Vector3::Dot(vel, up)).magnitude() * kMsToKmh;
  groundedWheels_ = 0;
  for (int i = 0; i < kWheels; ++i) {
    btWheelInfo& w = v.getWheelInfo(i);
    groundedWheels_ += w.m_raycastInfo.m_isInContact;
    w.m_rollInfluence = rollInfluence;
  }

  const float gas = Mathf::Clamp01(gasInput);
  const float brake = Mathf::Clamp01(brakeInput);
  const float steer = Mathf::Clamp(steerInput, -1.f, 1.f);
  const float handbrake = Mathf::Clamp01(handbrakeInput);
  const float kmh = forwardSpeed_ * kMsToKmh;

  // Gear from speed: the first gear whose range covers it.
  currentGear_ = static_cast<int>(gears.size()) - 1;
  for (size_t g = 0; g < gears.size(); ++g)
    if (kmh < gears[g].maxSpeed) {
      currentGear_ = static_cast<int>(g);
      break;
    }
  const float ratio =
      gears.empty() ? 1.f : gears[static_cast<size_t>(Mathf::Max(currentGear_, 0))].ratio;

  // Brake held at (almost) standstill without gas means reverse.
  const bool reversing = engineRunning_ && brake > 0.1f && gas < 0.1f && forwardSpeed_ < 0.5f;
  float driveTorque = 0.f;  // total, N m
  if (engineRunning_ && topSpeed > 0.f) {
    if (reversing) {
      const float limit =
          Mathf::Clamp01((reverseTopSpeed + kmh) / (0.1f * reverseTopSpeed + 1e-3f));
      driveTorque =
          -maxEngineTorque * (gears.empty() ? 1.f : gears[0].ratio) * brake * 0.5f * limit;
    } else if (gas > 0.f) {
      // The limiter fades the torque over the last 5 % below the top speed.
      const float limit = Mathf::Clamp01((topSpeed - kmh) / (0.05f * topSpeed));
      driveTorque = maxEngineTorque * ratio * gas * limit;
    }
  }
  const bool frontDriven = driveType != DriveType::RWD;
  const bool rearDriven = driveType != DriveType::FWD;
  const int driven = (frontDriven ? 2 : 0) + (rearDriven ? 2 : 0);
  const float brakeNow = reversing ? 0.f : brake;
  for (int i = 0; i < kWheels; ++i) {
    const bool isDriven = i < 2 ? frontDriven : rearDriven;
    const float force = isDriven ? driveTorque / static_cast<float>(driven) / p.radius[i] : 0.f;
    // Bullet takes the brake as the largest rolling-friction impulse per step.
    float brakeT = brakeTorque * brakeNow;
    if (i >= 2) brakeT = Mathf::Max(brakeT, brakeTorque * 2.f * handbrake);
    if (isDriven && force == 0.f) brakeT += engineBrakeTorque;
    v.applyEngineForce(force, i);
    v.setBrake(brakeT / p.radius[i] * dt, i);
  }

  const float steerLimit =
      Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, Mathf::Abs(kmh) / Mathf::Max(topSpeed, 1.f));
  steerAngle_ = steer * steerLimit;
  v.setSteeringValue(steerAngle_ * Mathf::Deg2Rad, 0);
  v.setSteeringValue(steerAngle_ * Mathf::Deg2Rad, 1);

  if (downForce > 0.f && forwardSpeed_ > 0.f && groundedWheels_ > 0)
    rb.AddForce(-transform()->up() * (downForce * forwardSpeed_));

  for (size_t i = 0; i < wheelModels.size() && i < kWheels; ++i) {
    Transform* model = wheelModels[i].get();
    if (!model) continue;
    v.updateWheelTransform(static_cast<int>(i), false);
    const btTransform& wt = v.getWheelInfo(static_cast<int>(i)).m_worldTransform;
    model->SetPositionAndRotation(detail::FromBt(wt.getOrigin()), detail::FromBt(wt.getRotation()));
  }
}

}  // namespace sc
