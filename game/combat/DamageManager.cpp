#include "game/combat/DamageManager.h"

#include <cmath>

#include "engine/core/MainThread.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/character/ShooterAI.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/weapons/EffectPool.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Destructible.h"
#include "game/combat/Effects.h"
#include "game/combat/StrikeReceiver.h"
#include "game/core/AudioManager.h"
#include "game/modes/Mode.h"
#include "game/population/AIItem.h"
#include "game/shapes/Player.h"

namespace sc {
namespace {

// Enemy bodies are the shape bodies that are not the player's.
bool IsEnemyBody(const GameObject& go) {
  const Transformer* body = go.GetComponent<Transformer>();
  return body && !dynamic_cast<const Player*>(body);
}

// A pooled item goes back to its pool with a reset (a body of a transformable lets the
// transformable decide). One that no pool handed out ignores that and stays shown: it has
// nowhere to go and is removed.
void ReleaseItem(AIItem& item) {
  item.Release(true);
  if (item.gameObject()->activeSelf() && !item.isOut()) Destroy(item.gameObject());
}

}  // namespace

void DamageManager::Awake() {
  if (Health* health = GetComponent<Health>())
    MaxHP = static_cast<float>(health->maxHealth);
  else
    MaxHP = Mathf::Round(HP);
}

void DamageManager::OnEnable() { dead_ = false; }

void DamageManager::OnDisable() { ++life_; }

void DamageManager::ApplyDamage(float damage) {
  if (!(HP > 0.f) || dead_) return;
  HP -= damage;
  onDamageReceived.Invoke();
  if (HP <= 0.f) {
    HP = -1.f;
    Dead(0.f);
  }
}

void DamageManager::ApplyForce(Vector3 dir, int depth) {
  if (!alive()) return;
  if (Effects* fx = GetComponent<Effects>()) {
    fx->enabled(true);
    fx->depth = depth;
  }
  StopSelfMovers();
  if (Rigidbody* body = GetComponent<Rigidbody>()) {
    body->isKinematic(false);
    body->interpolation(RigidbodyInterpolation::None);
    body->constraints(RigidbodyConstraints::None);
    body->AddForce(dir * body->mass(), ForceMode::Impulse);
  }
  Dead(4.f);
}

void DamageManager::StopSelfMovers() {
  // The shooter AI first: switching it off hands the body back to the walking controller,
  // which is switched off after it. Index loop: a receiver may add components.
  const auto& components = gameObject()->components();
  for (size_t i = 0; i < components.size(); ++i)
    if (auto* ai = dynamic_cast<ShooterAI*>(components[i].get())) ai->enabled(false);
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (dynamic_cast<AIItem*>(c) || dynamic_cast<AIDriver*>(c) ||
        dynamic_cast<VehicleController*>(c) || dynamic_cast<NavMeshAgent*>(c) ||
        dynamic_cast<ThirdPersonController*>(c))
      static_cast<Behaviour*>(c)->enabled(false);
    if (auto* receiver = dynamic_cast<StrikeReceiver*>(c)) receiver->OnStruck();
  }
}

void DamageManager::Dead(float after) {
  if (dead_) return;
  const double delay = std::ceil(static_cast<double>(after) * 1000.0) / 1000.0;
  // Captured by id, not by Ref: the continuation then fits std::function's inline storage.
  const ObjectId self = id();
  const uint32_t life = life_;
  MainThread::After(delay, [self, life] {
    auto* dm = dynamic_cast<DamageManager*>(Object::Resolve(self));
    if (!dm || dm->life_ != life || dm->dead_ || !dm->alive() ||
        !dm->gameObject()->activeInHierarchy())
      return;
    dm->Die();
  });
}

void DamageManager::Die() {
  dead_ = true;
  ++life_;
  if (const GameObject* effect = Effect.get()) {
    const Transform* t = transform();
    EffectPool::Inst().Spawn(effect, t->position(), t->rotation());
  }
  if (Effect || GetComponent<Destructible>())
    AudioManager::PlayAt("Sounds/explosion", transform()->position());
  Report();
}

void DamageManager::Report() {
  GameObject* go = gameObject();
  if (Destructible* d = GetComponent<Destructible>(); d && d->isActiveAndEnabled()) {
    d->Break(Vector3::zero(), 3, 3.f);
    if (Mode* mode = Mode::Inst()) mode->BuildingDestroyed();
    return;
  }
  const auto& components = go->components();
  for (size_t i = 0; i < components.size(); ++i)
    if (auto* receiver = dynamic_cast<StrikeReceiver*>(components[i].get()))
      if (receiver->OnDeath()) return;
  AIItem* item = GetComponent<AIItem>();
  if (IsEnemyBody(*go)) {
    if (Mode* mode = Mode::Inst()) mode->EnemyKilled();
    if (item) ReleaseItem(*item);
    return;
  }
  if (item) {
    if (Mode* mode = Mode::Inst()) mode->TrafficItemDestroyed();
    ReleaseItem(*item);
    return;
  }
  Destroy(go);
}

}  // namespace sc
