#pragma once
// The components that perform the super-powers, switched by animation events of the character
// that has them (the player's robot, each boss): 1 starts, 0 ends, -1 is a boss's mid-point.
//
//   PowersHandler  the events' receiver on the character: forwards to its Kick, Pick, Tornado
//                  and spawns MultiTornado clusters; a player shape's end event also takes the
//                  HUD's fade panel away again.
//   Kick           a trigger on the kicking limb, live between its events: knocks what it
//                  touches across the city (a boss's kick hurts the player instead).
//   Pick           a trigger on the grabbing hand: holds one thing in its socket and throws it
//                  at the end event (a boss may be handed a rock at the mid-point).
//   Tornado        a sphere trigger around the character: sucks strikeable things up onto a
//                  circling sphere and hurls them all when it ends.
//   MultiTornado   a cluster of tornadoes that travels for `_timer` seconds, throws its loads
//                  and goes.
//
// Everything struck goes through the destruction components (ReSpawner, Effects,
// DamageManager, Destructible, CameraShake). A character is a boss when it has no Player.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"

namespace sc {

class Effects;
class Kick;
class Pick;
class Player;
class Tornado;
class MultiTornado;

// Marks a component of the bosses' side (the boss, its minions): a boss's kick passes over it.
class BossSide {
 protected:
  ~BossSide() = default;
};

// Whether `collider` belongs to a character of the bosses' side (its object or a parent).
bool OnBossSide(const Collider& collider);

class PowersHandler : public Behaviour {
  SC_OBJECT(PowersHandler, Behaviour)

  // The player shape this character is (default: the one on the same object); none for a boss.
  Ref<Player> player;
  Ref<Kick> kick;
  Ref<Pick> pick;
  Ref<Tornado> tornado;
  // Template of the travelling cluster (may be unset: no multi-tornado).
  Ref<GameObject> multiTornado;

  static void Reflect(Reflector<PowersHandler>& r);

  void Awake() override;

  void KickEvent(int state);
  void ThrowEvent(int state);
  void TornadoEvent(int state);
  // Ignores `state`: every call spawns one cluster two units ahead, owned by this character.
  void MultiTornadoEvent(int state);

  // The last cluster spawned (null once it has gone).
  GameObject* lastCluster() const { return lastCluster_.get(); }

 private:
  void EndOfPlayerPower(int state);
  Collider* OwnCollider() const;
  Ref<GameObject> lastCluster_;
};

class Kick : public Behaviour {
  SC_OBJECT(Kick, Behaviour)

  // The kick's trigger (default: the collider on the same object).
  Ref<Collider> col;
  // The kicker's own collider (default: the first found upwards from the kick's parent).
  Ref<Collider> owner;

  Kick() { enabled(false); }

  static void Reflect(Reflector<Kick>& r) {
    r.Field("col", &Kick::col).Field("owner", &Kick::owner);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void _Event(int state);
};

class Pick : public Behaviour {
  SC_OBJECT(Pick, Behaviour)

  // What is held; also the index into `sockets`.
  enum class Type : int32_t {
    Car = 0,
    Robot = 1,
    Container = 2,
    Barrel = 3,
    Rock = 4,
    Dino = 5,
    None = 6
  };

  Ref<Collider> owner;
  // A rock a boss is handed at the throw's mid-point.
  Ref<GameObject> rockPrefab;
  Ref<Collider> col;
  // One holding point per Type value 0..5; a missing one holds at the hand itself.
  std::vector<Ref<Transform>> sockets;

  Pick() {
    enabled(false);
    UseHooks(kUpdate);
  }

  static void Reflect(Reflector<Pick>& r);

  Type Item() const { return item_; }
  GameObject* held() const { return held_ ? held_->gameObject() : nullptr; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void _Event(int state);

 private:
  Transform* Socket(Type type);
  void Hold(GameObject& obj, Type type);
  Type item_ = Type::None;
  Ref<Transform> held_;
};

class Tornado : public Behaviour {
  SC_OBJECT(Tornado, Behaviour)

  Ref<Collider> owner;
  // The trigger; its radius also bounds where a boss's rocks appear.
  Ref<SphereCollider> col;
  Ref<GameObject> rockPrefab;
  // Part of a MultiTornado, which switches it with itself.
  bool partofCluster = false;
  // The visible funnel.
  Ref<GameObject> effect;

  Tornado() {
    enabled(false);
    UseHooks(kUpdate);
  }

  static void Reflect(Reflector<Tornado>& r);

  const std::vector<Ref<Transform>>& held() const { return held_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void _Event(int state);

 private:
  void Collect(GameObject& obj);
  std::vector<Ref<Transform>> held_;
};

class MultiTornado : public Behaviour {
  SC_OBJECT(MultiTornado, Behaviour)

  std::vector<Ref<Tornado>> tornadoes;
  // Seconds of travel left; 0 from the start: it never moves and never goes by itself.
  float _timer = 4.f;

  MultiTornado() { UseHooks(kUpdate); }

  static void Reflect(Reflector<MultiTornado>& r) {
    r.Field("tornadoes", &MultiTornado::tornadoes).Field("_timer", &MultiTornado::_timer);
  }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Enable(bool on);
};

template <>
struct EnumNames<Pick::Type> {
  static constexpr std::pair<Pick::Type, const char*> values[] = {
      {Pick::Type::Car, "Car"},
      {Pick::Type::Robot, "Robot"},
      {Pick::Type::Container, "Container"},
      {Pick::Type::Barrel, "Barrel"},
      {Pick::Type::Rock, "Rock"},
      {Pick::Type::Dino, "Dino"},
      {Pick::Type::None, "None"}};
};

}  // namespace sc
