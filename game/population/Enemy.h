#pragma once
// The bodies of the shape-shifting enemies. Each body is a Transformer of its enemy's
// EnemyController and carries, on the same object, the ambient item of its kind (which places
// it around the spawn centre) and a weapon controller it fires at the player with.
//
// A killed body reports the kill to the running mode and releases its item with a reset: the
// transformable restores every body's health and, two seconds later, takes a new shape the
// player can meet. The kill is caught in the body's own damage events, before its damage
// manager would end the object, so that an enemy never leaves the level by dying.
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"
#include "game/shapes/Transformer.h"

namespace sc {

class AIItem;
class NavMeshAgent;
class ShooterAI;
class WeaponController;

class Enemy : public Transformer {
  SC_OBJECT(Enemy, Transformer)

  Enemy() { UseHooks(kUpdate); }

  static void Reflect(Reflector<Enemy>& r);

  // Fires the first launcher at the player's body when it is within a quarter of the item's
  // clearDistance. Needs the body's item and weapon controller.
  void Shoot();
  // The body was killed: the mode's EnemyKilled, then the item's Release(true). A second kill
  // while the transformable is still changing shape scores but changes nothing else.
  void Killed();
  // Subscribes the shared health (Transformer) and then the kill to the body's damage events.
  void Start() override;
  // Finds the weapon controller too.
  void Reset() override;
  // A body that walks the navigation mesh comes down onto it when it takes over from one that
  // stood somewhere else (a flyer in the air): placed at the mesh point below the carried-over
  // position, when there is one within 30 units.
  void Activate(Vector3 pos, Vector3 rot) override;

  WeaponController* weapons() const { return wc.get(); }
  AIItem* ambientItem();

 protected:
  Ref<WeaponController> wc;
  Ref<AIItem> item;
};

// A walking robot: its shooter AI chases and fires; the body itself does nothing per frame.
class EnemyRobot : public Enemy {
  SC_OBJECT(EnemyRobot, Enemy)
  Ref<ShooterAI> ai;
  static void Reflect(Reflector<EnemyRobot>& r);
  EnemyRobot() { UseHooks(kNoHooks); }
  ShapeID shape() const override { return ShapeID::Robot; }
  void Reset() override;
};

// A car: once it has taken over it drives at the player instead of along the road, and shoots.
class EnemyCar : public Enemy {
  SC_OBJECT(EnemyCar, Enemy)
  ShapeID shape() const override { return ShapeID::Car; }
  void Update() override { Shoot(); }
  void Finish() override;
};

class EnemyTruck : public EnemyCar {
  SC_OBJECT(EnemyTruck, EnemyCar)
  ShapeID shape() const override { return ShapeID::Truck; }
};

// A dinosaur: runs at the player with its navigation agent; within the agent's stopping
// distance it turns to the player and shoots, and within half of it stands still.
class EnemyDino : public Enemy {
  SC_OBJECT(EnemyDino, Enemy)
  Ref<NavMeshAgent> agent;
  static void Reflect(Reflector<EnemyDino>& r);
  ShapeID shape() const override { return ShapeID::Dino; }
  void Update() override;
  void Reset() override;

 private:
  Vector3 planned_;
  bool hasPlan_ = false;
};

class EnemyFly : public Enemy {
  SC_OBJECT(EnemyFly, Enemy)
  ShapeID shape() const override { return ShapeID::Fly; }
  void Update() override { Shoot(); }
};

}  // namespace sc
