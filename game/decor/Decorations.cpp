/*
 * Runs small scene effects: cycling hues, a staggered cheer, timed hiding, braking of cars in a
 * particle cloud, waypoint markers that vanish at start, an animation-driven fire switch and
 * cleanup of finished particles. The behaviours are independent of one another. Those that wait do
 * so in coroutines, restarted on enable where the object may be shown again. The braking works in
 * the fixed step and keeps a timed entry per car, so its hold outlasts the contact.
 */
#include "game/decor/Decorations.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace sc {

// ---- LiveColors ----

void LiveColors::Update() {
  // The components are looked up once, on the first update. A graphic takes precedence over a
  // renderer, and with neither the update does nothing.
  if (!looked_) {
    looked_ = true;
    if (!graphic) graphic = Ref<Graphic>(GetComponent<Graphic>());
    if (!graphic && !sr) sr = Ref<Renderer>(GetComponent<Renderer>());
  }
  Color current;
  if (graphic) {
    current = graphic->color();
  } else if (sr) {
    // The colour is changed on a private copy, so other objects using the same material keep
    // theirs.
    if (!own_) {
      MaterialPtr shared = sr->material();
      own_ = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
      sr->material(own_);
    }
    current = own_->color;
  } else {
    return;
  }
  Color::RGBToHSV(current, hsv.x, hsv.y, hsv.z);
  // The hue wraps within 0 to 1: 0.95 with a speed of 0.1 goes to 0.05. The step is added once per
  // update and is not scaled by time.
  hsv.x = Mathf::Repeat(hsv.x + speed, 1.f);
  Color next = Color::HSVToRGB(hsv.x, hsv.y, hsv.z);
  next.a = 1.f;
  if (graphic) {
    graphic->color(next);
    return;
  }
  own_->color = next;
  if (own_->emissionColor.maxColorComponent() > 0.f) {
    // The glow keeps its strength and takes the new hue.
    float h, s, v;
    Color::RGBToHSV(own_->emissionColor, h, s, v);
    Color glow = Color::HSVToRGB(hsv.x, s, v);
    glow.a = own_->emissionColor.a;
    own_->emissionColor = glow;
  }
}

// ---- RandomCheering ----

void RandomCheering::Start() {
  Behaviour::Start();
  StartCoroutine(Cheer());
}

Routine RandomCheering::Cheer() {
  // The random wait of up to a second keeps a crowd that starts together from moving in step.
  co_await WaitForSeconds{Random::Range(0.f, 1.f)};
  if (auto* animator = GetComponent<Animator>())
    animator->Play(std::to_string(Random::Range(0, std::max(1, loopLength))));
}

// ---- HideAfterDelay ----

void HideAfterDelay::OnEnable() {
  Behaviour::OnEnable();
  // Ends a wait left from an earlier enable, so the object gets its full time on each showing.
  StopCoroutine(wait_);
  wait_ = StartCoroutine(HideLater());
}

Routine HideAfterDelay::HideLater() {
  // Real time keeps the countdown running while the game's time scale is 0.
  co_await WaitForSecondsRealtime{time};
  gameObject()->SetActive(false);
}

// ---- ParticleCollisionScript ----

void ParticleCollisionScript::OnParticleCollision(VehicleController& car) {
  car.brakeInput = kBrake;
  for (Held& h : held_)
    if (h.car.get() == &car) {
      // A repeated contact resets the time rather than adding to it, and each car keeps a single
      // entry however many particles touch it.
      h.left = holdTime;
      return;
    }
  held_.push_back({Ref<VehicleController>(&car), holdTime});
}

void ParticleCollisionScript::FixedUpdate() {
  if (!looked_) {
    looked_ = true;
    system_ = Ref<ParticleSystem>(GetComponent<ParticleSystem>());
  }
  // The cheap test comes first because the loop below makes one physics query per particle. Both
  // fill hits_, so CarNear has to finish before the loop starts.
  if (system_ && system_->particleCount() > 0 && CarNear()) {
    for (const Particle& p : system_->particles()) {
      const float radius = std::max(0.05f, p.size * 0.5f);
      Physics::OverlapSphereNonAlloc(p.position, radius, hits_, layerMask,
                                     QueryTriggerInteraction::Ignore);
      for (Collider* c : hits_)
        if (auto* car = c->GetComponentInParent<VehicleController>()) OnParticleCollision(*car);
    }
  }
  const float dt = Time::fixedDeltaTime();
  for (Held& h : held_) {
    VehicleController* car = h.car.get();
    if (!car) continue;
    h.left -= dt;
    Rigidbody* body = car->rigidbody();
    // A car without a body counts as standing still. With a crawlSpeed of 0 or more it leaves
    // through the crawl branch, which is what lets the code below use body unchecked.
    Vector3 v = body ? body->velocity() : Vector3::zero();
    v.y = 0.f;
    const float speed = v.magnitude();
    if (speed <= crawlSpeed) {
      // Down to a crawl the car is let be, so that one stopped in a lasting cloud can still
      // creep out of it.
      if (car->brakeInput == kBrake) car->brakeInput = 0.f;
      continue;
    }
    car->brakeInput = kBrake;
    // The car's own step may already have taken its driver's inputs: the full brake's force
    // goes onto the body as well, against its motion along the ground.
    if (!body->isKinematic()) {
      const WheelCollider* wheel = car->frontLeftWheel.get();
      const float radius = wheel ? std::max(0.1f, wheel->radius()) : 0.35f;
      // Torque divided by the wheel's radius is a force at the rim: a brakeTorque of 1000 and a
      // radius of 0.4 give 1000 * 4 / 0.4 = 10000.
      const float force = car->brakeTorque * 4.f / radius;
      // Never more than takes the car down to the crawl within this step.
      const float most = body->mass() * (speed - crawlSpeed) / std::max(dt, 1e-4f);
      // For mass 1000, speed 1.1, crawl 1 and a step of 0.02, the cap is 1000 * 0.1 / 0.02 = 5000,
      // so it wins over a force of 10000. Without it the push could reverse the car.
      body->AddForce(v / speed * -std::min(force, most));
    }
  }
  // Brakes are let go before the entries are erased, since the entry is the only record that this
  // car was being held.
  for (Held& h : held_)
    if (h.left <= 0.f) Release(h);
  std::erase_if(held_, [](const Held& h) { return !h.car || h.left <= 0.f; });
}

bool ParticleCollisionScript::CarNear() {
  // One query round the whole cloud first: most steps no car is anywhere near it.
  const Vector3 centre = system_->transform()->position();
  // The reach runs to the outer edge of the furthest particle, with the same 0.05 floor as the
  // single queries, so the one sphere encloses all of them.
  float reach = 0.f;
  for (const Particle& p : system_->particles())
    reach = std::max(reach, Vector3::Distance(p.position, centre) + std::max(0.05f, p.size * 0.5f));
  Physics::OverlapSphereNonAlloc(centre, reach, hits_, layerMask, QueryTriggerInteraction::Ignore);
  for (Collider* c : hits_)
    if (c->GetComponentInParent<VehicleController>()) return true;
  return false;
}

void ParticleCollisionScript::Release(Held& h) {
  // Only a brake still at kBrake is cleared; a value set by something else since then is kept.
  if (VehicleController* car = h.car.get(); car && car->brakeInput == kBrake) car->brakeInput = 0.f;
}

void ParticleCollisionScript::OnDisable() {
  Behaviour::OnDisable();
  // No further fixed step will count these cars down, so they are released here instead of being
  // left with the brake on.
  for (Held& h : held_) Release(h);
  held_.clear();
}

// ---- Waypoint ----

void Waypoint::Start() {
  Behaviour::Start();
  if (auto* r = GetComponent<Renderer>()) r->enabled(false);
}

// ---- SelectionSceneAnimHandler ----

void SelectionSceneAnimHandler::FireEvent(int state) {
  if (fire) fire->SetActive(state == 1);
}

// ---- ParticleSystemController ----

void ParticleSystemController::OnEnable() {
  Behaviour::OnEnable();
  StopCoroutine(watch_);
  watch_ = StartCoroutine(Watch());
}

bool ParticleSystemController::Alive() const {
  // The list already includes the children, so each system is asked about itself alone.
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>())
    if (ps->IsAlive(false)) return true;
  return false;
}

Routine ParticleSystemController::Watch() {
  for (;;) {
    // The floor of 0.02 s keeps a zero or negative checkFrequency from testing without a pause.
    // The wait also comes before the first test, giving the particles time to start.
    co_await WaitForSeconds{std::max(checkFrequency, 0.02f)};
    if (Alive()) continue;
    // A deactivated object can be shown again, and OnEnable then starts a new watch.
    if (OnlyDeactivate)
      gameObject()->SetActive(false);
    else
      Destroy(gameObject());
    co_return;
  }
}

}  // namespace sc
