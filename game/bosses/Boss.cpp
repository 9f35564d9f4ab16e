/*
 * Runs a boss encounter as a chain of coroutines and callbacks steered by stage_. Spawn places the
 * boss, the cutscene and the alert lead to Arrive, Arrive starts Attack, and Death hands over to
 * Finish, which calls the completion stored by Spawn. Meanwhile Update chases the player and sets
 * inRange_, which Attack reads to choose between striking and summoning. Minions move between
 * pool_ and out_, and a Junior reports its death to its boss. Objects can vanish during a wait, so
 * coroutines hold a Ref to the boss and test it before going on.
 */
#include "game/bosses/Boss.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/character/ShooterAI.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/weapons/EffectPool.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/KeyValueStore.h"
#include "game/bosses/BossAlert.h"
#include "game/bosses/Cutscene.h"
#include "game/combat/DamageManager.h"
#include "game/core/Manager.h"
#include "game/core/SavedKeys.h"
#include "game/modes/Mode.h"
#include "game/shapes/PlayerController.h"
#include "game/ui/HUD.h"
#include "game/ui/Panel.h"

namespace sc {
namespace {

// The entry spot: this far ahead of the player, looked for within this distance of the mesh.
constexpr float kEntryDistance = 20.f;
constexpr float kEntrySearch = 10.f;
// After a whole turn without a clear spot, any mesh point (or, without a mesh, the candidate
// itself) will do: a boss that never comes would leave the level without an end.
constexpr int kStrictTries = 36;

// Holds one boss at a time: Arrive sets it and Death clears it. Fighting also checks the stage
// before handing it out.
Ref<Boss>& FightingRef() {
  static Ref<Boss> boss;
  return boss;
}

int CareerLevel() {
  return KeyValueStore::Current().GetInt(SavedKeys::CurrentLevel(Mode::ID::Career), 0);
}

// Falls back to the controller's transform when the active body is missing or hidden. The result
// can still be null, so callers must test it.
Transform* PlayerBody() {
  Player* body = PlayerController::active();
  if (body && body->gameObject()->activeInHierarchy()) return body->transform();
  PlayerController* controller = PlayerController::Inst();
  return controller ? controller->transform() : nullptr;
}

void ShowHUD(bool shown) {
  if (HUD* hud = HUD::Inst()) hud->gameObject()->SetActive(shown);
}

// Switches the camera object on as a side effect. Returns null without a Manager or a camera,
// which Frame accepts.
VirtualCamera* StagedCamera() {
  Manager* m = Manager::Inst();
  VirtualCamera* cam = m ? m->TransformationCam.get() : nullptr;
  if (cam) cam->gameObject()->SetActive(true);
  return cam;
}

void Frame(VirtualCamera* cam, const Vector3& at, Transform* lookAt) {
  if (!cam) return;
  cam->lookAt = lookAt;
  // The position is set before turning, because the direction to the target depends on it.
  cam->transform()->position(at);
  if (lookAt) cam->transform()->LookAt(lookAt->position());
}

// The player's character stops answering the pads while a sequence is staged.
void PlayerControllerOff() {
  Player* body = PlayerController::active();
  if (!body) return;
  if (auto* walker = body->GetComponent<ThirdPersonController>()) walker->enabled(false);
}

void RobotInPlace() {
  if (PlayerController* player = PlayerController::Inst())
    player->TransformTo(ShapeID::Robot, Vector3::zero(), Vector3::zero());
}

// Lets callers skip Play for controllers that lack the state, so a boss or body without that
// animation still goes through its sequence.
bool HasState(const Animator* anim, const char* state) {
  return anim && anim->controller && anim->controller->FindState(state) >= 0;
}

void Trigger(Animator* anim, const char* trigger) {
  if (anim && anim->controller && anim->controller->FindParameter(trigger))
    anim->SetTrigger(trigger);
}

}  // namespace

void Boss::Reflect(Reflector<Boss>& r) {
  r.Field("agent", &Boss::agent)
      .Field("anim", &Boss::anim)
      .Field("attackDelay", &Boss::attackDelay)
      .Field("juniorResources", &Boss::juniorResources)
      .Field("activeJuniors", &Boss::activeJuniors)
      .Field("spawnPoint", &Boss::spawnPoint)
      .Field("entry", &Boss::entry)
      .Field("power", &Boss::power)
      .Field("SpawnAfterLevel", &Boss::SpawnAfterLevel)
      .Field("sprite", &Boss::sprite)
      .Field("title", &Boss::title);
}

Boss::~Boss() {
  // The pool's discard destroys minions; the scene may be going down in any order.
  if (pool_) pool_->Clear();
}

Boss* Boss::Fighting() {
  Boss* boss = FightingRef().get();
  return boss && boss->stage_ == Stage::Fighting ? boss : nullptr;
}

ObjectPool<Ref<GameObject>>& Boss::Pool() {
  if (!pool_) {
    // The callbacks hold a Ref instead of a bare pointer, so creation yields null once the boss is
    // gone.
    Ref<Boss> self(this);
    pool_ = std::make_unique<ObjectPool<Ref<GameObject>>>(
        [self]() -> Ref<GameObject> {
          if (!self || self->juniorResources.empty()) return nullptr;
          const auto& list = self->juniorResources;
          // Picks the template by the number of summons so far: with two templates, summons_ 3
          // gives index 1. This applies only when a new object is made; a reused minion keeps the
          // template it was built from.
          const GameObject* tmpl = list[static_cast<size_t>(self->summons_) % list.size()].get();
          return tmpl ? Instantiate(tmpl) : nullptr;
        },
        [](Ref<GameObject>) {},
        [](Ref<GameObject> go) {
          if (go) go->SetActive(false);
        },
        [](Ref<GameObject> go) {
          if (go) Destroy(go.get());
        },
        false, 2, 2);
  }
  return *pool_;
}

int Boss::juniorsOut() const {
  int n = 0;
  // Destroyed or hidden entries still in the list are not counted.
  for (const Ref<GameObject>& go : out_) n += go && go->activeSelf() ? 1 : 0;
  return n;
}

int Boss::juniorsAlive() const { return (pool_ ? pool_->countInactive() : 0) + juniorsOut(); }

// Tests one candidate, turned by angle degrees from the player's heading, and writes spot and
// facing. These may be filled even when the answer is false, so use them only after true. Without
// a player it fails even when relaxed.
bool Boss::FindEntrySpot(float angle, bool relaxed, Vector3& spot, Quaternion& facing) const {
  Transform* player = PlayerBody();
  if (!player) return false;
  Vector3 ahead = player->forward();
  ahead.y = 0;
  // A player facing straight up or down has no horizontal heading, and normalizing a near-zero
  // vector would give no usable direction.
  if (ahead.sqrMagnitude() < 1e-6f) ahead = Vector3::forward();
  const Vector3 candidate = player->position() + Quaternion::AngleAxis(angle, Vector3::up()) *
                                                     ahead.normalized() * kEntryDistance;
  NavMeshHit hit;
  const bool onMesh = NavMesh::SamplePosition(candidate, hit, kEntrySearch, NavMesh::AllAreas);
  if (!onMesh && !relaxed) return false;
  spot = onMesh ? hit.position : candidate;
  Vector3 toPlayer = player->position() - spot;
  toPlayer.y = 0;
  facing = toPlayer.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(toPlayer.normalized())
                                           : Quaternion::identity();
  if (relaxed) return true;
  // Clear ahead of the boss (towards the player) and at its sides and back, so that the entry
  // shot is not inside a wall.
  const Vector3 from = spot + Vector3(0, 1, 0);
  const Vector3 fwd = facing * Vector3::forward();
  // Each pair is a turn in degrees and a ray length: 8 units ahead, 4 to either side and 3 behind.
  const std::pair<float, float> rays[] = {{0.f, 8.f}, {90.f, 4.f}, {-90.f, 4.f}, {180.f, 3.f}};
  for (const auto& [turn, length] : rays) {
    const Vector3 dir = Quaternion::AngleAxis(turn, Vector3::up()) * fwd;
    RaycastHit rh;
    // Triggers are ignored and a hit on the player's own colliders does not count; anything else
    // in these layers rejects the spot.
    if (Physics::Raycast(from, dir, rh, length, Physics::DefaultRaycastLayers,
                         QueryTriggerInteraction::Ignore) &&
        !(rh.collider && rh.collider->GetComponentInParent<Player>(true)))
      return false;
  }
  return true;
}

// Ends once the entry has been started, not when the fight is over. The result arrives later
// through complete_, which Finish calls.
Routine Boss::Spawn(Action complete) {
  Ref<Boss> self(this);
  complete_ = std::move(complete);
  co_await WaitForSeconds{2.f};
  if (!self) co_return;
  // Only an exact match brings the fight; otherwise the routine goes on to the victory sequence,
  // and this boss appears just in the alert.
  if (CareerLevel() == SpawnAfterLevel) {
    float angle = 0.f;
    Vector3 spot;
    Quaternion facing;
    // Tries 0 to 35 cover 0 to 350 degrees in steps of 10, one each 0.25 seconds. Try 36, after
    // about 9 seconds, is the first relaxed one. If there is no player, the loop keeps waiting.
    for (int tries = 0;; ++tries) {
      if (FindEntrySpot(angle, tries >= kStrictTries, spot, facing)) break;
      co_await WaitForSeconds{0.25f};
      if (!self) co_return;
      angle += 10.f;
    }
    Log::Info("Boss : " + title + " enters at level " + std::to_string(SpawnAfterLevel));
    // Set before the boss is shown, so that a death reported from here on is handled as one during
    // the entry.
    stage_ = Stage::Entry;
    transform()->position(spot);
    transform()->rotation(facing);
    // Shown standing in its entry shot, but not yet fighting.
    if (agent) agent->enabled(false);
    gameObject()->SetActive(true);
    if (HasState(anim.get(), "Entry")) anim->Play("Entry");
    if (entry) {
      entry->transform()->position(spot);
      entry->transform()->rotation(facing);
      entry->Show([self] {
        if (!self) return;
        // onDead leaves a death during the cutscene to this callback, which runs Death and skips
        // the alert and the fight.
        if (self->deathHeld_) {
          self->StartCoroutine(self->Death());
          return;
        }
        BossAlert::Show(*self, [self] {
          if (self) self->Arrive();
        });
      });
    } else {
      BossAlert::Show(*this, [self] {
        if (self) self->Arrive();
      });
    }
    co_return;
  }
  co_await WaitForSeconds{2.f};
  if (!self) co_return;
  RobotInPlace();
  co_await WaitForSeconds{0.25f};
  if (!self) co_return;
  co_await Finish();
}

void Boss::Arrive() {
  // The alert may be confirmed after the boss has died; the fight must not start then.
  if (stage_ != Stage::Entry || dead_) return;
  if (entry) {
    // The boss takes over where the entry object stands now, while its agent is still disabled.
    transform()->position(entry->transform()->position());
    transform()->rotation(entry->transform()->rotation());
  }
  // Must precede StartCoroutine, because Attack's loop ends at once in any other stage.
  stage_ = Stage::Fighting;
  FightingRef() = this;
  gameObject()->SetActive(true);
  if (agent) agent->enabled(true);
  Log::Info("Boss : " + title + " fights");
  StartCoroutine(Attack());
}

void Boss::Update() {
  if (!agent || stage_ != Stage::Fighting) return;
  if (anim) anim->SetFloat("Speed", agent->enabled() ? agent->velocity().magnitude() : 0.f);
  Transform* player = PlayerBody();
  if (!player) {
    inRange_ = false;
    return;
  }
  // At exactly the stopping distance the player counts as in range, so the chase and the attack
  // share one limit.
  inRange_ =
      agent->stoppingDistance >= Vector3::Distance(transform()->position(), player->position());
  if (!inRange_ && agent->enabled() && agent->isOnNavMesh())
    agent->SetDestination(player->position());
}

// The wait is fixed and does not depend on the animation: a controller without the trigger takes
// just as long.
Routine Boss::PowerAttack(const char* trigger, float wait) {
  Trigger(anim.get(), trigger);
  co_await WaitForSeconds{wait};
}

Routine Boss::Attack() {
  Ref<Boss> self(this);
  while (self && stage_ == Stage::Fighting) {
    Transform* player = PlayerBody();
    if (inRange_ && player) {
      if (agent && agent->isOnNavMesh()) agent->isStopped(true);
      Vector3 look = player->position() - transform()->position();
      // Flattened so that the boss turns without tilting towards a higher or lower player.
      look.y = 0;
      if (look.sqrMagnitude() > 1e-6f) transform()->rotation(Quaternion::LookRotation(look));
      // A boss without a power takes the default branch: it stops and faces the player, then only
      // pauses.
      switch (power ? power->powerType : Power::Type::Poison) {
        case Power::Type::Kick:
          co_await PowerAttack("Kick", 1.f);
          break;
        case Power::Type::Throw:
          co_await PowerAttack("Throw", 4.f);
          break;
        case Power::Type::Tornado:
          co_await PowerAttack("Tornado", 1.5f);
          break;
        case Power::Type::MultiTornado:
          co_await PowerAttack("MultiTornado", 2.f);
          break;
        default:
          break;
      }
      if (!self) co_return;
      if (agent && agent->isOnNavMesh()) agent->isStopped(false);
      // Added to the strike's own wait, so with the default delay of 1.5 a Kick takes about 2.5
      // seconds per round and a Throw about 5.5.
      co_await WaitForSeconds{attackDelay};
      co_await NextFrame{};
    } else if (activeJuniors <= 1 && !juniorResources.empty()) {
      co_await SpawnJunior();
      co_await NextFrame{};
    } else {
      // Gives up the frame when there is nothing to do; without it the loop would spin and never
      // return control.
      co_await NextFrame{};
    }
  }
}

Routine Boss::SpawnJunior() {
  if (agent && agent->isOnNavMesh()) agent->isStopped(true);
  Trigger(anim.get(), "SpawnJunior");
  co_await WaitForSeconds{2.f};
  Ref<GameObject> go = Pool().Get();
  if (go) {
    const Transform* at = spawnPoint ? spawnPoint.get() : transform();
    go->transform()->position(at->position());
    go->transform()->rotation(at->rotation());
    // A reused minion comes back with the health it died with, so both health stores are refilled
    // before it is activated.
    if (auto* dm = go->GetComponent<DamageManager>()) dm->HP = dm->MaxHP;
    if (auto* health = go->GetComponent<Health>()) health->currentHealth = health->maxHealth;
    // Activation runs Junior::OnEnable, which clears its dead flag so that this summon can be
    // counted when it dies.
    go->SetActive(true);
    ++summons_;
    ++activeJuniors;
    out_.push_back(go);
    if (auto* junior = go->GetComponent<Junior>()) {
      junior->boss = this;
      // Scaling by mass gives light and heavy minions the same push: mass 2 gets a force of 200.
      if (junior->rb) junior->rb->AddForce(go->transform()->forward() * junior->rb->mass() * 100.f);
    }
  }
  if (agent && agent->isOnNavMesh()) agent->isStopped(false);
}

void Boss::JuniorDied(Junior& junior) {
  // Lowering the count is what lets Attack summon a replacement.
  activeJuniors = std::max(0, activeJuniors - 1);
  GameObject* go = junior.gameObject();
  for (auto it = out_.begin(); it != out_.end(); ++it)
    if (it->get() == go) {
      // The erase invalidates the iterator, so the loop must be left right after the release.
      out_.erase(it);
      Pool().Release(go);
      return;
    }
  // A minion that is not in out_ does not belong in the pool and is destroyed.
  Destroy(go);
}

void Boss::ReleaseJuniors() {
  std::vector<Ref<GameObject>> out;
  // Emptying out_ first means that nothing done during a release can disturb the list being
  // walked.
  out.swap(out_);
  for (const Ref<GameObject>& go : out)
    if (go) Pool().Release(go);
  if (pool_) pool_->Clear();
  activeJuniors = 0;
}

void Boss::onDead() {
  if (dead_) return;
  dead_ = true;
  if (stage_ == Stage::Entry || stage_ == Stage::Waiting) {
    // Held until the entry cutscene has played; the death sequence replaces the fight.
    deathHeld_ = true;
    // With no cutscene playing, no callback will come to pick up the held death, so the sequence
    // starts here.
    if (!entry || !entry->playing()) {
      StopAllCoroutines();
      StartCoroutine(Death());
    }
    return;
  }
  // Stops Attack along with any strike or summon in progress, so nothing of the fight runs on
  // beside Death.
  StopAllCoroutines();
  StartCoroutine(Death());
}

Routine Boss::Death() {
  Ref<Boss> self(this);
  // Also tells Finish that this boss was beaten and may be marked Finished.
  stage_ = Stage::Dying;
  if (FightingRef().get() == this) FightingRef() = nullptr;
  gameObject()->SetActive(true);
  Log::Info("Boss : " + title + " defeated");
  // The agent, the body and the colliders go before the staging, so the defeated boss no longer
  // moves, blocks or takes hits.
  if (agent) Destroy(agent.get());
  agent = nullptr;
  ReleaseJuniors();
  if (auto* body = GetComponent<Rigidbody>()) Destroy(body);
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) Destroy(c);
  RobotInPlace();
  co_await WaitForSeconds{0.5f};
  if (!self) co_return;

  VirtualCamera* cam = StagedCamera();
  // The body's own camera is switched off to leave the view to the staged one.
  if (Player* body = PlayerController::active())
    if (Player::Associations* a = body->associations())
      if (a->Cam) a->Cam->SetActive(false);
  PlayerControllerOff();
  Panel::Open(Panel::ID::None);
  ShowHUD(false);
  if (Transform* player = PlayerBody()) {
    // The camera sits 10 units along the world's right axis and 10 above the midpoint: boss at x 0
    // and player at x 8 put it at x 14.
    const Vector3 mid = (transform()->position() + player->position()) * 0.5f;
    Frame(cam, mid + Vector3::right() * 10.f + Vector3::up() * 10.f, transform());
  }
  co_await WaitForSeconds{1.f};
  if (!self) co_return;

  Trigger(anim.get(), "Death");
  co_await WaitForSeconds{2.f};
  if (!self) co_return;

  if (power) {
    // The orb appears only after the death animation has had its 2 seconds, and the camera then
    // follows it for 5.
    power->gameObject()->SetActive(true);
    if (cam) cam->lookAt = power->transform();
  }
  co_await WaitForSeconds{5.f};
  if (!self) co_return;
  co_await Finish();
}

Routine Boss::Finish() {
  Ref<Boss> self(this);
  // Repeated from Death because Spawn can come straight here for a later level's boss.
  PlayerControllerOff();
  Panel::Open(Panel::ID::None);
  ShowHUD(false);
  if (Transform* player = PlayerBody())
    Frame(StagedCamera(), player->position() + player->forward() * 12.5f + Vector3(0, 1.25f, 0),
          player);
  co_await WaitForSeconds{2.f};
  if (!self) co_return;
  if (Player* body = PlayerController::active())
    if (HasState(body->anim.get(), "Victory")) body->anim->Play("Victory");
  co_await WaitForSeconds{2.f};
  if (!self) co_return;
  // A boss that was only announced keeps its stage, Waiting, and can still enter at its own level.
  stage_ = stage_ == Stage::Dying ? Stage::Finished : stage_;
  // Copied out so that confirming the alert completes the level even if the boss object is gone by
  // then.
  Action complete = complete_;
  BossAlert::Show(*this, [complete] {
    if (complete) complete();
  });
}

// ---- Junior ----

void Junior::Reflect(Reflector<Junior>& r) {
  r.Field("boss", &Junior::boss)
      .Field("rb", &Junior::rb)
      .Field("agent", &Junior::agent)
      .Field("controller", &Junior::controller)
      .Field("weapon", &Junior::weapon)
      .Field("effect", &Junior::effect);
}

// Pooled minions are reused, so a flag left from the last life would make OnDead ignore the next
// death.
void Junior::OnEnable() { dead_ = false; }

void Junior::OnDead() {
  if (dead_) return;
  dead_ = true;
  const Transform* t = transform();
  // Spawned as a separate object at the minion's place, since the minion itself is hidden or
  // destroyed just below.
  if (effect) EffectPool::Inst().Spawn(effect.get(), t->position(), t->rotation(), 2.f);
  if (Mode* mode = Mode::Inst()) mode->Score(mode->Score() + 20);
  if (boss)
    boss->JuniorDied(*this);
  else
    Destroy(gameObject());
}

}  // namespace sc
