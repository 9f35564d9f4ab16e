/*
 * Animation events arrive at PowersHandler, which passes their state on to _Event of a kick, pick
 * or tornado. _Event mainly switches that component on or off, and the enable hooks do the rest:
 * the trigger collider follows the component, and carried loads are thrown in OnDisable. In
 * between, OnTriggerEnter looks for the Effects record above the touched collider, and the owner
 * decides whether a player shape or a boss is acting. Loads are made inert while carried
 * (colliders off, body kinematic) and leave through DamageManager::ApplyForce.
 */
#include "game/combat/Powers.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/character/ShooterAI.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/weapons/EffectPool.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/combat/CameraShake.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Destructible.h"
#include "game/combat/Effects.h"
#include "game/combat/ReSpawner.h"
#include "game/core/Core.h"
#include "game/population/AIVehicle.h"
#include "game/population/Enemy.h"
#include "game/shapes/Player.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerRobot.h"
#include "game/ui/HUD.h"

namespace sc {
namespace {

// Five sparks around `at`, riding with it.
void Sparks(const GameObject* spark, Transform& at) {
  if (!spark) return;
  for (int i = 0; i < 5; ++i) {
    GameObject* s = EffectPool::Inst().Spawn(
        spark, at.position() + Random::insideUnitSphere() * 0.5f, Quaternion::identity());
    if (s) s->transform()->SetParent(&at, true);
  }
}

// Takes the body out of the simulation, so that a carried object follows its parent instead of
// falling or being pushed.
void Kinematic(GameObject& obj) {
  if (auto* body = obj.GetComponent<Rigidbody>()) {
    body->isKinematic(true);
    body->constraints(RigidbodyConstraints::None);
    body->interpolation(RigidbodyInterpolation::None);
  }
}

void CollidersOff(GameObject& obj) {
  for (Collider* c : obj.GetComponentsInChildren<Collider>(true)) c->enabled(false);
}

// A missing component is simply skipped, so callers can list every kind that might drive an object
// without testing for it first.
template <class T>
void Off(GameObject& obj) {
  if (auto* b = obj.GetComponent<T>()) b->enabled(false);
}

// A null owner gives false, so a power without an owner acts as a boss's.
bool IsPlayerSide(const Collider* owner) {
  return owner && owner->GetComponentInParent<Player>(true) != nullptr;
}

// The object `collider` stands for: the object carrying its impact record.
Effects* RecordOf(const Collider& collider) { return collider.GetComponentInParent<Effects>(true); }

// Where a thrown load flies: a boss (any owner that is not a player shape) aims at the player's
// body when it is shown; otherwise along `fallback`.
Vector3 ThrowAim(const Collider* owner, const Vector3& from, const Vector3& fallback) {
  Player* body = PlayerController::active();
  if (!IsPlayerSide(owner) && body && body->gameObject()->activeInHierarchy()) {
    const Vector3 to = body->transform()->position() - from;
    // The limit is on the squared length: 1e-10 means 0.00001 units. Closer than that there is no
    // usable direction to normalize, and the fallback is taken.
    if (to.sqrMagnitude() > 1e-10f) return to.normalized();
  }
  return fallback;
}

void Launch(GameObject& obj, const Vector3& aim) {
  if (auto* dm = obj.GetComponent<DamageManager>()) dm->ApplyForce(aim * 50.f, 2);
}

Vector3 OwnerForward(const Collider* owner, const Transform& fallback) {
  return owner ? owner->transform()->forward() : fallback.forward();
}

// Returns null without a prefab, which callers must check. The rock comes out ready to be carried,
// with its thrower already on its Effects record.
GameObject* Rock(const GameObject* prefab, const Vector3& at, Transform* parent,
                 const Ref<Collider>& owner) {
  if (!prefab) return nullptr;
  GameObject* rock = Instantiate(prefab, at, Quaternion::identity());
  rock->transform()->SetParent(parent, true);
  CollidersOff(*rock);
  if (auto* fx = rock->GetComponent<Effects>()) fx->owner = owner;
  Kinematic(*rock);
  return rock;
}

}  // namespace

bool OnBossSide(const Collider& collider) {
  // BossSide is a plain mixin, not a component type, so every component from the collider up to
  // the root is cross-cast to it.
  for (Transform* t = collider.transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (dynamic_cast<const BossSide*>(c.get())) return true;
  return false;
}

// ---- PowersHandler ----

void PowersHandler::Reflect(Reflector<PowersHandler>& r) {
  r.Field("player", &PowersHandler::player)
      .Field("kick", &PowersHandler::kick)
      .Field("pick", &PowersHandler::pick)
      .Field("tornado", &PowersHandler::tornado)
      .Field("multiTornado", &PowersHandler::multiTornado)
      .Method("KickEvent", &PowersHandler::KickEvent)
      .Method("ThrowEvent", &PowersHandler::ThrowEvent)
      .Method("TornadoEvent", &PowersHandler::TornadoEvent)
      .Method("MultiTornadoEvent", &PowersHandler::MultiTornadoEvent);
}

void PowersHandler::Awake() {
  if (!player) player = GetComponent<Player>();
}

// Runs after each forwarded event, even when the power itself is unset, so the panel is still
// cleared. Bosses have no player and stop at the first test.
void PowersHandler::EndOfPlayerPower(int state) {
  if (!player || state != 0) return;
  if (HUD* hud = HUD::Inst())
    if (hud->fadePanel) hud->fadePanel->SetActive(false);
}

void PowersHandler::KickEvent(int state) {
  if (kick) kick->_Event(state);
  EndOfPlayerPower(state);
}

void PowersHandler::ThrowEvent(int state) {
  if (pick) pick->_Event(state);
  EndOfPlayerPower(state);
}

void PowersHandler::TornadoEvent(int state) {
  if (tornado) tornado->_Event(state);
  EndOfPlayerPower(state);
}

// The character's own collider wins over one on a child. With neither, the result is null.
Collider* PowersHandler::OwnCollider() const {
  if (auto* c = GetComponent<Collider>()) return c;
  return GetComponentInChildren<Collider>();
}

void PowersHandler::MultiTornadoEvent(int) {
  if (!multiTornado) return;
  const Transform* self = transform();
  // The owner is set on the copy, not on the template: the template is shared by every
  // character that spawns clusters.
  GameObject* cluster =
      Instantiate(multiTornado.get(), self->position() + self->forward() * 2.f, self->rotation());
  Collider* own = OwnCollider();
  if (auto* multi = cluster->GetComponent<MultiTornado>())
    for (const Ref<Tornado>& t : multi->tornadoes)
      if (t) t->owner = own;
  // Also reaches tornadoes under the copy that its list leaves out; those in both get the same
  // owner twice, which changes nothing.
  for (Tornado* t : cluster->GetComponentsInChildren<Tornado>(true)) t->owner = own;
  lastCluster_ = cluster;
}

// ---- Kick ----

void Kick::Awake() {
  if (!col) col = GetComponent<Collider>();
  if (col) {
    col->isTrigger(true);
    // The constructor disables the component, so the trigger starts off too and cannot strike
    // before the first start event.
    col->enabled(enabled());
  }
  // The search starts at the parent because the kick's own trigger would otherwise be the first
  // collider found.
  if (!owner)
    if (Transform* parent = transform()->parent())
      owner = parent->gameObject()->GetComponentInParent<Collider>(true);
}

void Kick::OnEnable() {
  if (col) col->enabled(true);
}

void Kick::OnDisable() {
  if (col) col->enabled(false);
}

void Kick::_Event(int state) {
  if (state == 1) enabled(true);
  if (state == 0) enabled(false);
}

void Kick::OnTriggerEnter(Collider& other) {
  if (!enabled() || &other == owner.get() || &other == col.get()) return;
  const bool boss = !IsPlayerSide(owner.get());
  Effects* record = RecordOf(other);
  // Without a record only one case counts: a boss's kick reaching a player shape. It costs 50,
  // through the DamageManager if there is one, otherwise straight from Health.
  if (!record) {
    Player* hit = other.GetComponentInParent<Player>(true);
    if (!boss || !hit) return;
    if (auto* dm = hit->GetComponent<DamageManager>())
      dm->ApplyDamage(50.f);
    else if (auto* health = hit->GetComponent<Health>())
      health->currentHealth -= 50.f;
    if (const Core* core = Core::Inst()) Sparks(core->sparks.get(), *hit->transform());
    enabled(false);  // one hit per kick
    return;
  }
  // Must come before getObject, which would already have hidden the object and queued it for its
  // return.
  if (boss && OnBossSide(other)) return;
  // From here on only `target` may be used: for a respawnable object, `record` now belongs to the
  // hidden original.
  Effects* target = ReSpawner::getObject(record);
  if (!target) return;
  GameObject* obj = target->gameObject();
  Destructible* breakable = obj->GetComponent<Destructible>();
  Rigidbody* body = obj->GetComponent<Rigidbody>();
  if (breakable && body) {
    body->constraints(RigidbodyConstraints::None);
    const Camera* cam = Camera::main();
    const Vector3 along =
        cam ? cam->transform()->forward() : OwnerForward(owner.get(), *transform());
    // Scaling the impulse by mass makes the change of speed the same for all: 200 / 2 and 5000 /
    // 50 both give 100 units per second.
    body->AddForce(along * body->mass() * 100.f, ForceMode::Impulse);
    breakable->Break(obj->transform()->position(), 3, 3.f);
    return;
  }
  // A breakable object without a body is not knocked away. The kick stays enabled on these paths,
  // so one swing can strike several objects.
  if (breakable) return;
  CameraShake::Shake(0.2f);
  target->owner = owner;
  target->enabled(true);
  Sparks(target->Effect.get(), *obj->transform());
  if (auto* dm = obj->GetComponent<DamageManager>())
    dm->ApplyForce(OwnerForward(owner.get(), *transform()) * 75.f, 3);
}

// ---- Pick ----

void Pick::Reflect(Reflector<Pick>& r) {
  r.Field("owner", &Pick::owner)
      .Field("rockPrefab", &Pick::rockPrefab)
      .Field("col", &Pick::col)
      .Field("sockets", &Pick::sockets);
}

void Pick::Awake() {
  if (!col) col = GetComponent<Collider>();
  if (col) {
    col->isTrigger(true);
    col->enabled(enabled());
  }
  if (!owner)
    if (Transform* parent = transform()->parent())
      owner = parent->gameObject()->GetComponentInParent<Collider>(true);
}

// Each grab starts empty-handed; an earlier load has been let go by OnDisable.
void Pick::OnEnable() {
  if (col) col->enabled(true);
  item_ = Type::None;
  held_ = nullptr;
}

// Falls back to the hand for a short list, an empty slot or None. With four sockets, Rock (4) is
// past the end and is held at the hand.
Transform* Pick::Socket(Type type) {
  const auto index = static_cast<size_t>(type);
  if (index < sockets.size() && sockets[index]) return sockets[index].get();
  return transform();
}

void Pick::Hold(GameObject& obj, Type type) {
  item_ = type;
  held_ = obj.transform();
  obj.transform()->SetParent(Socket(type), false);
  obj.transform()->localPosition(Vector3::zero());
  obj.transform()->localRotation(Quaternion::identity());
}

void Pick::_Event(int state) {
  if (state == 1) enabled(true);
  if (state == 0) enabled(false);
  if (state != -1 || IsPlayerSide(owner.get()) || item_ != Type::None) return;
  // The trigger goes off first, so the hand cannot grab something else besides the rock.
  if (col) col->enabled(false);
  GameObject* rock = Rock(rockPrefab.get(), Socket(Type::Rock)->position(), nullptr, owner);
  if (!rock) return;
  Hold(*rock, Type::Rock);
  // Hold sets position and rotation only, so the scale relative to the socket is set here.
  rock->transform()->localScale(Vector3::one());
}

// Pins the load again every frame, so that nothing else moving it can shift it out of the socket.
void Pick::Update() {
  if (!held_) return;
  held_->localPosition(Vector3::zero());
  held_->localRotation(Quaternion::identity());
}

void Pick::OnTriggerEnter(Collider& other) {
  if (!enabled() || &other == owner.get() || &other == col.get() || item_ != Type::None) return;
  Effects* record = RecordOf(other);
  if (!record) return;
  GameObject& obj = *record->gameObject();
  if (owner && obj.transform()->IsChildOf(*owner->transform())) return;
  Type type = Type::None;
  // Robots and dinos can be grabbed only by a player shape. For a boss the type stays None and the
  // object must qualify by the tests below.
  if (IsPlayerSide(owner.get())) {
    if (obj.GetComponent<ShooterAI>())
      type = Type::Robot;
    else if (obj.GetComponent<EnemyDino>())
      type = Type::Dino;
  }
  if (type == Type::None) {
    // The order matters: a vehicle is taken even if it is also Destructible, while a Destructible
    // container or barrel is refused before its tag is looked at.
    if (obj.GetComponent<VehicleController>())
      type = Type::Car;
    else if (obj.GetComponent<Destructible>())
      return;
    else if (obj.CompareTag("Container"))
      type = Type::Container;
    else if (obj.CompareTag("Barrel"))
      type = Type::Barrel;
    else
      return;
  }
  if (col) col->enabled(false);
  if (record->col) record->col->enabled(false);
  CollidersOff(obj);
  // Whatever steers the object by itself is stopped, or it would work against the socket.
  Off<EnemyDino>(obj);
  Off<AIVehicle>(obj);
  Off<NavMeshAgent>(obj);
  Off<ShooterAI>(obj);
  Off<WeaponController>(obj);
  Kinematic(obj);
  record->owner = owner;
  Hold(obj, type);
}

void Pick::OnDisable() {
  if (col) col->enabled(false);
  Transform* load = held_.get();
  // The hand is emptied before the throw, and the load is unparented with its world pose kept, so
  // it flies from where the hand held it.
  held_ = nullptr;
  item_ = Type::None;
  if (!load) return;
  load->SetParent(nullptr, true);
  Launch(*load->gameObject(),
         ThrowAim(owner.get(), load->position(), OwnerForward(owner.get(), *transform())));
}

// ---- Tornado ----

void Tornado::Reflect(Reflector<Tornado>& r) {
  r.Field("owner", &Tornado::owner)
      .Field("col", &Tornado::col)
      .Field("rockPrefab", &Tornado::rockPrefab)
      .Field("partofCluster", &Tornado::partofCluster)
      .Field("effect", &Tornado::effect);
}

// Unlike the kick and the pick, no owner is searched for: it comes from the field or from
// MultiTornadoEvent.
void Tornado::Awake() {
  if (!col) col = GetComponent<SphereCollider>();
  if (col) {
    col->isTrigger(true);
    col->enabled(enabled());
  }
}

void Tornado::OnEnable() {
  if (col) col->enabled(true);
}

void Tornado::_Event(int state) {
  // The funnel shows at the start and at the mid-point, and goes at the end.
  if (effect) effect->SetActive(state != 0);
  if (state == 1) enabled(true);
  if (state == 0) enabled(false);
  // A boss is topped up to two loads: with one car collected it gets one rock, with two it gets
  // none. Entries whose object has since gone still count.
  if (state != -1 || IsPlayerSide(owner.get()) || held_.size() > 1) return;
  if (col) col->enabled(false);
  const float r = col ? col->radius() : 3.f;
  const Vector3 base = owner ? owner->transform()->position() : transform()->position();
  while (held_.size() < 2) {
    const Vector2 c = Random::insideUnitCircle();
    // Rocks are scattered on the level around the owner: with r = 4, c = (0.5, -0.2) gives an
    // offset of (2, 0, -0.8).
    GameObject* rock =
        Rock(rockPrefab.get(), base + Vector3(c.x * r, 0, c.y * r), transform(), owner);
    // Without a prefab no rock is ever added, and the loop would not end.
    if (!rock) break;
    held_.emplace_back(rock->transform());
  }
}

// Turning the colliders off also keeps a load from entering the trigger again and being listed
// twice.
void Tornado::Collect(GameObject& obj) {
  CollidersOff(obj);
  Off<AIVehicle>(obj);
  Off<VehicleController>(obj);
  Off<NavMeshAgent>(obj);
  Off<ShooterAI>(obj);
  obj.transform()->SetParent(transform(), true);
  if (auto* fx = obj.GetComponent<Effects>()) fx->owner = owner;
  obj.transform()->eulerAngles(Random::insideUnitSphere() * 360.f);
  Kinematic(obj);
  held_.emplace_back(obj.transform());
}

void Tornado::OnTriggerEnter(Collider& other) {
  if (!enabled() || &other == owner.get() || &other == col.get()) return;
  Effects* record = RecordOf(other);
  if (!record) return;
  // Tested before getObject, so that the owner's own parts are never swapped for a copy.
  if (owner && record->transform()->IsChildOf(*owner->transform())) return;
  Effects* target = ReSpawner::getObject(record);
  if (!target) return;
  GameObject& obj = *target->gameObject();
  Sparks(target->Effect.get(), *obj.transform());
  Collect(obj);
}

// Draws each load straight towards the nearest point of a sphere of radius 3, centred 6 units up,
// at 10 units per second. A load 8 units from the centre has 5 to go and arrives in half a second;
// one at the very centre has no direction and stays there.
void Tornado::Update() {
  const Vector3 centre = transform()->position() + Vector3(0, 6, 0);
  const float step = 10.f * Time::deltaTime();
  for (const Ref<Transform>& t : held_) {
    if (!t) continue;
    Vector3 out = t->position() - centre;
    out = out.magnitude() < 1e-5f ? Vector3::zero() : out.normalized();
    t->position(Vector3::MoveTowards(t->position(), centre + out * 3.f, step));
  }
}

void Tornado::OnDisable() {
  if (col) col->enabled(false);
  const bool robot = owner && owner->GetComponentInParent<PlayerRobot>(true);
  const Camera* cam = Camera::main();
  std::vector<Ref<Transform>> loads;
  // The loads move to a local list first, so held_ is already empty while they are being thrown.
  loads.swap(held_);
  for (auto it = loads.rbegin(); it != loads.rend(); ++it) {
    Transform* load = it->get();
    if (!load) continue;
    load->SetParent(nullptr, true);
    const Vector3 fallback = OwnerForward(owner.get(), *transform());
    // The player's robot throws where the camera looks; other owners use ThrowAim, which sends a
    // boss's loads at the player.
    const Vector3 aim = robot && cam ? cam->transform()->forward()
                                     : ThrowAim(owner.get(), load->position(), fallback);
    Launch(*load->gameObject(), aim);
  }
}

// ---- MultiTornado ----

void MultiTornado::Enable(bool on) {
  for (const Ref<Tornado>& t : tornadoes)
    if (t) t->enabled(on);
}

void MultiTornado::OnEnable() { Enable(true); }

void MultiTornado::OnDisable() { Enable(false); }

void MultiTornado::Update() {
  // Once the timer has run out nothing below runs again, so the cluster is ended only once.
  if (_timer <= 0.f) return;
  const float dt = Time::deltaTime();
  _timer -= dt;
  for (const Ref<Tornado>& t : tornadoes) {
    if (!t) continue;
    Transform* self = t->transform();
    self->localEulerAngles(Vector3(0, self->localEulerAngles().y + 15.f, 0));
    // The parent travels along its own forward, so the tornado's spin does not bend the path. With
    // one listed tornado it covers about 80 units in the default 4 seconds.
    if (Transform* parent = self->parent())
      parent->position(parent->position() + parent->forward() * (20.f * dt));
  }
  if (_timer <= 0.f) {
    // Disabling comes before Destroy: each tornado unparents and throws its loads, which would
    // otherwise be destroyed along with the cluster.
    Enable(false);
    Destroy(gameObject(), 0.5f);
  }
}

}  // namespace sc
