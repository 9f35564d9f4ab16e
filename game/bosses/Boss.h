#pragma once
// The Career's bosses and their minions.
//
// A boss waits hidden in the city. When a level's target is reached the Career starts Spawn
// on itself for the first boss of its schedule whose SpawnAfterLevel is at least the current
// level: for its own level the boss is placed on the navigation mesh near the player, shown
// in its entry cutscene and announced by the alert; once the alert is confirmed it fights:
// chases the player on the navigation mesh, summons up to two minions while the player is out
// of reach, and attacks with its power when close. Its death sequence releases the reward orb
// (which unlocks the power) and ends in the victory sequence and the level's completion. For a
// later level Spawn only plays the victory sequence and announces the boss to come.
//
// A death counts once, whenever it is reported: a second report is ignored, and one during the
// entry cutscene is held until the cutscene has ended, then the death sequence runs instead of
// the fight. Minions come from a pool of the boss's own: a dead minion goes back to it hidden,
// and the boss's death takes every minion still out back and empties the pool.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Reflector.h"
#include "engine/core/Routine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Sprite.h"
#include "game/combat/Power.h"
#include "game/combat/Powers.h"
#include "game/combat/StrikeReceiver.h"
#include "game/core/Action.h"

namespace sc {

class Cutscene;
class Junior;
class ShooterAI;
class WeaponController;

class Boss : public Behaviour, public StrikeReceiver, public BossSide {
  SC_OBJECT(Boss, Behaviour)

  enum class Stage { Waiting, Entry, Fighting, Dying, Finished };

  Ref<NavMeshAgent> agent;
  // Triggers Kick, Throw, Tornado, MultiTornado, SpawnJunior, Death; float Speed.
  Ref<Animator> anim;
  // Seconds of pause after each attack.
  float attackDelay = 1.5f;
  // Minion templates; summons go round them.
  std::vector<Ref<GameObject>> juniorResources;
  int activeJuniors = 0;
  Ref<Transform> spawnPoint;
  Ref<Cutscene> entry;
  // The reward orb under the boss; its type is also the boss's attack.
  Ref<Power> power;
  int32_t SpawnAfterLevel = 0;
  // Portrait in the alert.
  Sprite sprite;
  // The boss's name, for the log and the alert's portrait caption.
  std::string title;

  Boss() { UseHooks(kUpdate); }
  ~Boss() override;

  static void Reflect(Reflector<Boss>& r);

  // The routine the Career starts on itself; `complete` starts the mode's completion.
  Routine Spawn(Action complete);
  // The boss's damage manager died.
  void onDead();
  bool OnDeath() override {
    onDead();
    return true;
  }

  Stage stage() const { return stage_; }
  bool inRange() const { return inRange_; }
  // Minions out of the pool now (the pool's own count, unlike activeJuniors which the design
  // of the fight counts).
  int juniorsOut() const;
  // Minion objects that exist (out or kept).
  int juniorsAlive() const;

  // The boss fighting now in the active scene, or null (for the autoplay and the HUD).
  static Boss* Fighting();

  void Update() override;

  // A minion calls this when it died; it goes back to the pool hidden.
  void JuniorDied(Junior& junior);

 private:
  friend class Junior;
  Routine Attack();
  Routine PowerAttack(const char* trigger, float wait);
  Routine SpawnJunior();
  Routine Death();
  Routine Finish();
  void Arrive();
  bool FindEntrySpot(float angle, bool relaxed, Vector3& spot, Quaternion& facing) const;
  ObjectPool<Ref<GameObject>>& Pool();
  void ReleaseJuniors();

  Stage stage_ = Stage::Waiting;
  bool inRange_ = false;
  bool dead_ = false;
  bool deathHeld_ = false;
  int summons_ = 0;
  Action complete_;
  std::unique_ptr<ObjectPool<Ref<GameObject>>> pool_;
  std::vector<Ref<GameObject>> out_;
};

// A boss's minion: a walking shooter that hunts the player (its shooter AI chases, turns and
// fires). Its death is counted once per summon.
class Junior : public Behaviour, public StrikeReceiver, public BossSide {
  SC_OBJECT(Junior, Behaviour)

  Ref<Boss> boss;
  Ref<Rigidbody> rb;
  Ref<NavMeshAgent> agent;
  Ref<ShooterAI> controller;
  Ref<WeaponController> weapon;
  // Death effect template (may be unset).
  Ref<GameObject> effect;

  static void Reflect(Reflector<Junior>& r);

  void OnEnable() override;
  void OnDead();
  bool OnDeath() override {
    OnDead();
    return true;
  }
  bool dead() const { return dead_; }

 private:
  bool dead_ = false;
};

template <>
struct EnumNames<Boss::Stage> {
  static constexpr std::pair<Boss::Stage, const char*> values[] = {
      {Boss::Stage::Waiting, "Waiting"},
      {Boss::Stage::Entry, "Entry"},
      {Boss::Stage::Fighting, "Fighting"},
      {Boss::Stage::Dying, "Dying"},
      {Boss::Stage::Finished, "Finished"}};
};

}  // namespace sc
