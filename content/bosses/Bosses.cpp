/*
 * Builds the bosses and what they fight with: bodies, animations, power rigs, entry cutscenes,
 * reward orbs, minions and the alert pop-up. RegisterBossTemplates must run first, because the
 * rock, the tornado cluster and the minion are looked up as templates while a boss is being built.
 * BuildBosses then walks the schedule in Core, pairs each entry with a BossLook by name and
 * assembles a hidden boss from the two. One scale from the look sizes the collider, the agent, the
 * rig and the entry camera together.
 */
#include "content/bosses/Bosses.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/demo/DemoParts.h"
#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/animation/Animator.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/assets/Model.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/character/ShooterAI.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/packages/weapons/WeaponLauncher.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "game/bosses/Boss.h"
#include "game/bosses/BossAlert.h"
#include "game/bosses/Cutscene.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Effects.h"
#include "game/combat/Powers.h"
#include "game/core/Core.h"

namespace sc::content {
namespace {

constexpr const char* kMultiTornado = "Effects/MultiTornado";
constexpr const char* kRock = "Bosses/Rock";
constexpr const char* kJunior = "Bosses/Junior";

// Multiplies every colour of the renderers under `root` by `tint` (copies: models are shared).
void Tint(Transform* root, Color tint) {
  if (!root) return;
  for (Renderer* r : root->gameObject()->GetComponentsInChildren<Renderer>(true)) {
    // Empty slots are copied as empty, so that every material keeps its index and still meets the
    // same part of the mesh.
    std::vector<MaterialPtr> mats;
    for (const MaterialPtr& m : r->sharedMaterials) {
      if (!m) {
        mats.push_back(m);
        continue;
      }
      auto copy = std::make_shared<Material>(*m);
      // Channel by channel, with alpha kept. A grey of 0.5 under the storm lord's tint (0.45,
      // 0.65, 1.2) becomes (0.225, 0.325, 0.6). Nothing is clamped here, so a tint above 1
      // brightens.
      copy->color =
          Color(m->color.r * tint.r, m->color.g * tint.g, m->color.b * tint.b, m->color.a);
      mats.push_back(std::move(copy));
    }
    r->sharedMaterials = std::move(mats);
  }
}

// Returns null when the model can't be loaded; the body then has no visible model but is otherwise
// usable. Callers that need the model must test for it.
Transform* AddModel(GameObject* body, const char* path, float scale, Color tint) {
  ModelPtr model = Models::Load(path);
  if (!model) return nullptr;
  Transform* t = model->Instantiate(body->transform())->transform();
  t->localScale(Vector3::one() * scale);
  Tint(t, tint);
  return t;
}

// A funnel of dust that turns with its tornado.
GameObject* Funnel(Transform* parent, float radius) {
  GameObject* fx = GameObject::Create("Funnel", parent);
  // Tips the emitter's forward axis upward so that the dust rises.
  fx->transform()->localEulerAngles(Vector3(-90, 0, 0));
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->startColor = Color(0.72f, 0.68f, 0.6f, 0.7f);
  ps->colorOverLifetime = true;
  ps->startLifetime = 1.2f;
  ps->startSpeed = 7.f;
  ps->startSize = 1.4f;
  ps->endSizeMultiplier = 2.5f;
  ps->rateOverTime = 60.f;
  ps->shapeAngle = 20.f;
  // The dust starts from a ring a quarter as wide as the tornado's reach (1 for a radius of 4) and
  // spreads as it climbs. Its height doesn't depend on the radius: 7 a second for 1.2 seconds is
  // about 8.4 units.
  ps->shapeRadius = radius * 0.25f;
  // Handed back switched off; whoever wants it visible at once must activate it, as
  // BuildMultiTornado does.
  fx->SetActive(false);
  return fx;
}

// The collider starts disabled, so it touches nothing until the power that receives it as `col`
// turns it on.
GameObject* Trigger(const char* name, Transform* parent, Vector3 at, float radius) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->localPosition(at);
  auto* col = go->AddComponent<SphereCollider>();
  col->radius(radius);
  col->isTrigger(true);
  col->enabled(false);
  return go;
}

// The template that AddPowerRig gives to both the grabbing hand and the tornado as their rock.
GameObject* BuildRock() {
  GameObject* rock = demo::MakeShape("Rock", demo::SphereMesh(),
                                     demo::MakeMaterial("Rock", Color(0.45f, 0.4f, 0.36f)),
                                     Vector3::zero(), Vector3(1.4f, 1.1f, 1.3f), nullptr, true);
  rock->AddComponent<Rigidbody>()->mass(400.f);
  rock->AddComponent<Effects>()->depth = 2;
  rock->AddComponent<DamageManager>();
  return rock;
}

GameObject* BuildMultiTornado() {
  GameObject* root = GameObject::Create("MultiTornado");
  auto* multi = root->AddComponent<MultiTornado>();
  multi->_timer = 4.f;
  for (int i = 0; i < 3; ++i) {
    // The three stand at x = -5, 0 and 5. With a radius of 4 each, neighbours overlap by 3 units,
    // so there is no gap to slip through between them.
    GameObject* go =
        Trigger("Tornado", root->transform(), Vector3(static_cast<float>(i - 1) * 5.f, 0, 0), 4.f);
    auto* t = go->AddComponent<Tornado>();
    t->partofCluster = true;
    t->col = go->GetComponent<SphereCollider>();
    t->effect = Funnel(go->transform(), 4.f);
    // Funnel returns its effect hidden. These tornadoes show theirs from the start, unlike the one
    // on a character's rig.
    t->effect->SetActive(true);
    multi->tornadoes.emplace_back(t);
  }
  return root;
}

// A minion: a small robot that walks the mesh and shoots the player.
GameObject* BuildJunior() {
  ThirdPersonController* walker = PackagePrefabs::CreateWalker("Junior", Vector3::zero());
  GameObject* go = walker->gameObject();
  AddModel(go, "Models/junior", 1.f, Color(1.f, 1.f, 1.f));
  auto* agent = go->AddComponent<NavMeshAgent>();
  agent->speed = 4.f;
  agent->stoppingDistance = 9.f;
  GameObject* gun = GameObject::Create("Gun", go->transform());
  gun->transform()->localPosition(Vector3(0.4f, 1.2f, 0.5f));
  auto* launcher = gun->AddComponent<WeaponLauncher>();
  launcher->damage = 3.f;
  launcher->fireRate = 1.2f;
  launcher->range = 50.f;
  launcher->projectileSpeed = 50.f;
  auto* weapon = go->AddComponent<WeaponController>();
  go->AddComponent<Health>()->maxHealth = 120;
  // The same 120 as in Health above; the two hold the minion's life separately and have to be
  // changed together.
  go->AddComponent<DamageManager>()->HP = 120.f;
  auto* ai = go->AddComponent<ShooterAI>();
  // Matches the agent's stopping distance. The ranges nest: the player is noticed within 120,
  // fired at within 30 and approached to 9, and the launcher's own range of 50 covers the firing
  // distance.
  ai->stoppingDistance = 9.f;
  ai->fireRange = 30.f;
  ai->detectionRange = 120.f;
  auto* junior = go->AddComponent<Junior>();
  junior->rb = go->GetComponent<Rigidbody>();
  junior->agent = agent;
  junior->controller = ai;
  junior->weapon = weapon;
  // The template stays inactive, so a copy has to be activated before it acts.
  go->SetActive(false);
  return go;
}

// The boss's animator: still states of the gameplay's lengths with the power events, posed by
// the model's clip of the same name where it has one (whose own events then stand in).
std::shared_ptr<AnimatorController> BossAnimations(const Model* model) {
  // Every state goes through `still`, which uses the model's clip when there is one and otherwise
  // adds a motionless state of the given length. With no model at all, every lookup gives null,
  // and the boss still gets the states and events its powers depend on.
  auto ctl = std::make_shared<AnimatorController>();
  auto clip = [&](const char* name) { return model ? model->FindClip(name) : nullptr; };
  auto still = [&](const char* name, float length, bool loop, std::vector<AnimationEvent> events,
                   std::vector<AnimationEvent> mid = {}) {
    if (AnimationClipPtr c = clip(name)) {
      // On this path `events` is dropped on purpose, since the clip brings its own; only the `mid`
      // events are still considered.
      AnimatorState& s = ctl->AddClipState(name, c);
      s.loop = loop;
      // A clip keyed with its own mid-point keeps it; one without gets the standard one.
      for (AnimationEvent& e : mid) {
        // Compares the function name and the number but not the time. A Throw clip keyed with 1
        // and 0 but no -1 gets the standard one at 0.5; a clip with its own -1 at another moment
        // keeps that.
        const bool keyed = std::any_of(c->events.begin(), c->events.end(), [&](const auto& k) {
          return k.functionName == e.functionName && k.intParameter == e.intParameter;
        });
        if (!keyed) ctl->AddEvent(name, e);
      }
      return;
    }
    AnimatorState& s = ctl->AddState(name, length, loop);
    s.events = std::move(events);
    for (AnimationEvent& e : mid) ctl->AddEvent(name, e);
  };
  using E = AnimationEvent;
  still("Idle", 1.f, true, {});
  if (clip("Walk")) still("Walk", 1.f, true, {});
  if (clip("Run")) still("Run", 1.f, true, {});
  // Event times are seconds into the state, not fractions: the Tornado's closing event comes at
  // 1.4 of 1.6. The 1 and the 0 bracket the active part, and for Throw and Tornado the -1 falls
  // between them.
  still("Kick", 1.f, false, {E::Int(0.35f, "KickEvent", 1), E::Int(0.65f, "KickEvent", 0)});
  still("Throw", 1.2f, false, {E::Int(0.3f, "ThrowEvent", 1), E::Int(0.85f, "ThrowEvent", 0)},
        {E::Int(0.5f, "ThrowEvent", -1)});
  still("Tornado", 1.6f, false, {E::Int(0.2f, "TornadoEvent", 1), E::Int(1.4f, "TornadoEvent", 0)},
        {E::Int(0.6f, "TornadoEvent", -1)});
  still("MultiTornado", 1.2f, false, {E::Int(0.6f, "MultiTornadoEvent", 1)});
  still("SpawnJunior", 1.f, false, {});
  still("Entry", 2.f, false, {});
  if (AnimationClipPtr c = clip("Death"))
    ctl->AddClipState("Death", c).loop = false;
  else
    ctl->AddState("Death", 2.f, false);
  // Each trigger has the same name as a state above. No transition for them is added here, so keep
  // the names equal.
  for (const char* t : {"Kick", "Throw", "Tornado", "MultiTornado", "SpawnJunior"})
    ctl->AddParameter(t, AnimatorControllerParameterType::Trigger);
  ctl->AddParameter("Death", AnimatorControllerParameterType::Trigger);
  ctl->AddParameter("Speed", AnimatorControllerParameterType::Float);
  if (clip("Walk")) {
    using M = AnimatorConditionMode;
    // Up to 0.5 the boss idles, from there to 4.5 it walks, and above that it runs. Run is linked
    // only to Walk, so a boss going straight from rest to a speed of 5 passes through Walk on the
    // way.
    ctl->AddTransition("Idle", "Walk", "Speed", M::Greater, 0.5f);
    ctl->AddTransition("Walk", "Idle", "Speed", M::Less, 0.5f);
    if (clip("Run")) {
      ctl->AddTransition("Walk", "Run", "Speed", M::Greater, 4.5f);
      ctl->AddTransition("Run", "Walk", "Speed", M::Less, 4.5f);
    }
  }
  ctl->crossFade = 0.2f;
  ctl->defaultState = "Idle";
  return ctl;
}

// The entry: a camera that glides in on the boss for three seconds, with a stomp half-way.
Cutscene* BuildEntry(Boss* boss, float scale) {
  GameObject* go = GameObject::Create("Entry_" + boss->title);
  // Switched off before any component is added, so that nothing in the cutscene starts while it is
  // still being wired.
  go->SetActive(false);
  auto* cutscene = go->AddComponent<Cutscene>();
  auto* director = go->AddComponent<PlayableDirector>();
  cutscene->director = director;
  GameObject* camGo = GameObject::Create("EntryCam", go->transform());
  auto* vcam = camGo->AddComponent<VirtualCamera>();
  // The camera stays disabled here; the timeline's camera clip below is given it for the whole
  // three seconds.
  vcam->enabled(false);
  auto* dolly = camGo->AddComponent<CameraDolly>();
  // The dolly is measured from the entry object, not from the boss. The object has no parent, so
  // it must be brought to the boss before it plays; in return it can be active while the boss is
  // still hidden.
  dolly->target = go->transform();
  // Low and to the side, then up close to the boss's face.
  dolly->from = Vector3(-3.f, 0.6f, 5.5f) * scale;
  // Scaling both ends frames every boss alike. For the brute, at 2.4, the camera glides from
  // (-7.2, 1.44, 13.2) to (3.6, 3.84, 7.68), looking at a height of 3.36.
  dolly->to = Vector3(1.5f, 1.6f, 3.2f) * scale;
  dolly->lookHeight = 1.4f * scale;
  dolly->duration = 3.f;
  TimelineAsset& tl = director->playableAsset;
  tl.name = "Entry";
  tl.duration = 3.f;
  tl.AddCameraClip(0.f, 3.f, vcam);
  // Sent to the entry object, where the Cutscene sits. The argument kind has to be set to Float as
  // well as the value.
  TimelineSignal& shake = tl.AddSignal(1.4f, go, "ShakeCamera");
  shake.argument = TimelineSignal::Argument::Float;
  shake.floatParameter = 0.5f;
  go->SetActive(false);
  return cutscene;
}

// The orb carries two particle systems: a glow that runs as long as the orb is shown, and a burst
// kept inactive and given to the Power as its Effect.
Power* BuildOrb(Boss* boss, Power::Type type, Color tint) {
  GameObject* orb =
      demo::MakeShape("Orb", demo::SphereMesh(), demo::MakeMaterial("Orb", tint), Vector3::zero(),
                      Vector3::one() * 1.2f, boss->transform(), false);
  orb->transform()->localPosition(Vector3(0, 2.f, 0));
  auto* power = orb->AddComponent<Power>();
  power->powerType = type;
  GameObject* glow = GameObject::Create("OrbGlow", orb->transform());
  auto* ps = glow->AddComponent<ParticleSystem>();
  ps->startColor = tint;
  ps->shape = ParticleSystemShape::Sphere;
  ps->startSpeed = 1.f;
  ps->startLifetime = 0.6f;
  ps->startSize = 0.5f;
  ps->rateOverTime = 40.f;
  GameObject* burst = GameObject::Create("PickUp", orb->transform());
  auto* bps = burst->AddComponent<ParticleSystem>();
  bps->startColor = tint;
  bps->shape = ParticleSystemShape::Sphere;
  bps->loop = false;
  bps->burstCount = 60;
  // No steady stream: the burst gives its 60 particles at once and doesn't loop.
  bps->rateOverTime = 0.f;
  bps->startLifetime = 1.f;
  bps->startSpeed = 6.f;
  burst->SetActive(false);
  power->Effect = burst;
  orb->SetActive(false);
  return power;
}

Boss* BuildBoss(const BossSchedule& entry, const BossLook& look, Transform* parent) {
  // Built hidden: nothing of the boss may wake before the Career calls it in.
  GameObject* go = GameObject::Create("Boss_" + entry.name, parent);
  go->SetActive(false);
  auto* boss = go->AddComponent<Boss>();
  boss->title = entry.name;
  boss->SpawnAfterLevel = entry.SpawnAfterLevel;
  boss->sprite = Sprite::Shape(look.portrait);
  boss->attackDelay = 1.5f;
  // Sizes everything but the model, which has its own modelScale. At 2.4 the capsule is 4.8 tall
  // with its centre at 2.4, so its lower end rests at the boss's origin, and minions appear 6
  // units ahead.
  const float s = look.scale;
  auto* body = go->AddComponent<Rigidbody>();
  // The navigation agent moves the boss, so physics must not push it around as well.
  body->isKinematic(true);
  body->mass(800.f * s);
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->radius(0.6f * s);
  capsule->height(2.f * s);
  capsule->center(Vector3(0, 1.f * s, 0));
  auto* dm = go->AddComponent<DamageManager>();
  dm->HP = look.health;
  // Health counts in whole numbers and drops any fraction; with whole values in the looks it
  // matches the DamageManager's HP.
  go->AddComponent<Health>()->maxHealth = static_cast<int>(look.health);
  auto* agent = go->AddComponent<NavMeshAgent>();
  agent->speed = 4.5f;
  agent->stoppingDistance = 3.5f * s;
  agent->radius = 0.6f * s;
  agent->height = 2.f * s;
  // Off along with the rest of the boss, so activating the object alone doesn't enable navigation;
  // the agent has to be switched on separately.
  agent->enabled(false);
  boss->agent = agent;
  Transform* model = AddModel(go, look.model, look.modelScale, look.tint);
  auto* anim = go->AddComponent<Animator>();
  // A model that failed to load gives null here, and BossAnimations then falls back to motionless
  // states.
  anim->controller = BossAnimations(model ? Models::Load(look.model).get() : nullptr);
  anim->avatarRoot = model;
  boss->anim = anim;
  // Has to come after the capsule, because the rig looks up the character's collider to mark it as
  // the owner of each attack.
  AddPowerRig(go, s);
  GameObject* spawn = GameObject::Create("JuniorSpawn", go->transform());
  spawn->transform()->localPosition(Vector3(0, 0, 2.5f * s));
  boss->spawnPoint = spawn->transform();
  // The same template fills both places in the list. Without it the list is left as it was.
  if (GameObject* junior = Resources::LoadTemplate(kJunior))
    boss->juniorResources = {junior, junior};
  boss->power = BuildOrb(boss, entry.power, look.tint);
  boss->entry = BuildEntry(boss, s);
  go->SetActive(false);
  return boss;
}

}  // namespace

const std::vector<BossLook>& BossLooks() {
  // Each boss has its own model: a hulking robot, a spider and a winged dragon, then the
  // brute's frame again, blown up and repainted, for the storm lord.
  static const std::vector<BossLook> looks = {
      {"Brute", "Models/boss_brute", 2.4f, 1.f, Color(1.f, 1.f, 1.f), 1500.f, skin::icon::Robot},
      {"Spider", "Models/boss_spider", 2.f, 1.f, Color(1.f, 1.f, 1.f), 2200.f, skin::icon::Dino},
      {"Wyvern", "Models/boss_wyvern", 2.6f, 1.f, Color(1.f, 1.f, 1.f), 3000.f, skin::icon::Fly},
      {"Storm", "Models/boss_brute", 3.4f, 1.4f, Color(0.45f, 0.65f, 1.2f), 3800.f,
       skin::icon::Tornado},
  };
  return looks;
}

// The match is exact, including upper and lower case. The pointer leads into a static list that
// isn't changed after it is built, so it may be kept.
const BossLook* FindBossLook(const char* name) {
  for (const BossLook& look : BossLooks())
    if (std::string_view(look.name) == name) return &look;
  return nullptr;
}

// Adds kick, grab and tornado triggers as children of the character, with `reach` scaling their
// places and radii. At 2.4 the kick's sphere sits 1.44 up and 2.64 ahead with a radius of 3.12.
// The character needs its collider beforehand, or the attacks get no owner.
PowersHandler* AddPowerRig(GameObject* character, float reach) {
  auto* handler = character->AddComponent<PowersHandler>();
  Transform* t = character->transform();
  Collider* own = character->GetComponent<Collider>();

  GameObject* foot = Trigger("KickFoot", t, Vector3(0, 0.6f, 1.1f) * reach, 1.3f * reach);
  auto* kick = foot->AddComponent<Kick>();
  kick->col = foot->GetComponent<Collider>();
  kick->owner = own;
  handler->kick = kick;

  GameObject* hand = Trigger("GrabHand", t, Vector3(0, 1.2f, 1.3f) * reach, 1.6f * reach);
  auto* pick = hand->AddComponent<Pick>();
  pick->col = hand->GetComponent<Collider>();
  pick->owner = own;
  pick->rockPrefab = Resources::LoadTemplate(kRock);
  // Makes one socket for each named type except None, in the order of the enum. They all share one
  // spot above and slightly ahead of the character.
  for (const auto& [value, name] : EnumNames<Pick::Type>::values) {
    if (value == Pick::Type::None) continue;
    GameObject* socket = GameObject::Create(std::string("Socket_") + name, t);
    socket->transform()->localPosition(Vector3(0, 2.6f, 0.6f) * reach);
    pick->sockets.emplace_back(socket->transform());
  }
  handler->pick = pick;

  GameObject* spin = Trigger("Tornado", t, Vector3::zero(), 9.f * reach);
  auto* tornado = spin->AddComponent<Tornado>();
  tornado->col = spin->GetComponent<SphereCollider>();
  tornado->owner = own;
  tornado->rockPrefab = pick->rockPrefab;
  tornado->effect = Funnel(spin->transform(), 9.f * reach);
  handler->tornado = tornado;

  handler->multiTornado = Resources::LoadTemplate(kMultiTornado);
  return handler;
}

// The result can be shorter than the schedule: an entry whose name has no look is logged and
// skipped. Find a boss by its title or level, not by its place in the schedule. Without a Core
// nothing is created and the list is empty.
std::vector<Boss*> BuildBosses() {
  std::vector<Boss*> bosses;
  const Core* core = Core::Inst();
  if (!core) return bosses;
  Transform* parent = GameObject::Create("Bosses")->transform();
  for (const BossSchedule& entry : core->bosses) {
    const BossLook* look = FindBossLook(entry.name.c_str());
    if (!look) {
      Log::Error("Bosses : the schedule names '" + entry.name + "', which has no look");
      continue;
    }
    bosses.push_back(BuildBoss(entry, *look, parent));
  }
  return bosses;
}

void AddBossAlert(Transform* manager) {
  using namespace skin;
  GameObject* obj = Stretched("pop_Boss", manager);
  auto* pop = obj->AddComponent<BossAlert>();
  Backdrop(obj->transform());
  GameObject* window = Window(obj->transform(), "Window", "Boss", Vector2{720, 420});
  Transform* w = window->transform();
  Transform* content = w->Find("Content");
  // The heading is made by Window, so it is looked up by path; if it isn't there, Title stays
  // unset.
  if (Transform* title = w->Find("TitleBar/Title"))
    pop->Title = title->gameObject()->GetComponent<Text>();
  const Vector2 centre{0.5f, 0.5f};
  pop->img = MakeIcon(content, "img", icon::Robot, centre, Vector2{-230, 40}, Vector2{130, 130},
                      Palette::Danger);
  pop->Desc = MakeLabel(content, "Desc", "", centre, Vector2{70, 40}, Vector2{420, 140}, 30);
  pop->btnYes = MakeButton(content, "btn_BossOk", "OK", icon::Check, centre, Vector2{0, -110},
                           Vector2{240, 76});
  pop->sound = obj->AddComponent<AudioSource>();
  // The arrival: a falling two-tone siren; the reward: a rising three-note chime.
  pop->alert = AudioClip::Create("BossAlert", 1.2f, [](int i, int f) {
    const float t = static_cast<float>(i) / static_cast<float>(f);
    // `i` is the sample's number and `f` the samples per second, so `t` is in seconds. The tone
    // changes every 0.2 s: at 0.1 it is 660, at 0.3 it is 440, and at 0.5 it is 660 again. The
    // volume falls in a straight line to zero at the clip's end, which avoids a click.
    const float pitch = std::fmod(t, 0.4f) < 0.2f ? 660.f : 440.f;
    return 0.35f * std::sin(6.2831853f * pitch * t) * (1.f - t / 1.2f);
  });
  pop->done = AudioClip::Create("BossPowerGained", 0.9f, [](int i, int f) {
    const float t = static_cast<float>(i) / static_cast<float>(f);
    const float pitch = t < 0.3f ? 523.f : t < 0.6f ? 659.f : 784.f;
    // The decay restarts with each note, as the remainder by 0.3 returns to zero when the next one
    // begins. Each note falls to about 41 percent of its starting strength before the next.
    return 0.3f * std::sin(6.2831853f * pitch * t) * std::exp(-3.f * std::fmod(t, 0.3f));
  });
  obj->SetActive(false);
}

// Call this before BuildBosses or AddPowerRig, since they store whatever the lookups give at that
// moment. The order among the three is free, as none of the builders uses another's template, and
// the checks make repeated calls harmless.
void RegisterBossTemplates() {
  if (!Resources::HasTemplate(kRock)) Resources::RegisterTemplate(kRock, BuildRock);
  if (!Resources::HasTemplate(kMultiTornado))
    Resources::RegisterTemplate(kMultiTornado, BuildMultiTornado);
  if (!Resources::HasTemplate(kJunior)) Resources::RegisterTemplate(kJunior, BuildJunior);
}

}  // namespace sc::content
