#include "game/shapes/ShapeShiftLook.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace sc::shapeshift {
namespace {

Sound& SoundHook() {
  static Sound play;
  return play;
}

// Eases out past the end and back (a small overshoot): 0 at 0, exactly 1 at 1.
float BackOut(float x) {
  constexpr float c = 1.2f;
  const float u = x - 1.f;
  return 1.f + (c + 1.f) * u * u * u + c * u * u;
}

float EaseIn(float x) { return x * x * x; }

float Grown(float share) { return kFoldedScale + (1.f - kFoldedScale) * share; }

constexpr float kTwist = 120.f;

Vector3 Times(const Vector3& a, const Vector3& b) {
  return Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
}

void Pose(const Part& part, const Shape& s) {
  Transform* t = part.transform.get();
  if (!t) return;
  t->localScale(Times(part.scale, s.scale));
  t->localRotation(part.rotation * Quaternion::AngleAxis(s.twist, Vector3::up()));
}

void Collect(Transform* t, std::vector<GameObject*>& out) {
  out.push_back(t->gameObject());
  for (Transform* child : t->children()) Collect(child, out);
}

// Only what draws survives in the ghost: behaviours copied from a body (guns, rotors, sounds)
// must not act a second time.
void KeepOnlyLooks(GameObject* root) {
  std::vector<GameObject*> objects;
  Collect(root->transform(), objects);
  std::vector<Component*> drop;
  for (GameObject* go : objects) {
    for (const auto& c : go->components()) {
      Component* comp = c.get();
      if (dynamic_cast<Transform*>(comp) || dynamic_cast<MeshFilter*>(comp) ||
          dynamic_cast<Renderer*>(comp))
        continue;
      drop.push_back(comp);
    }
  }
  for (Component* comp : drop) DestroyImmediate(comp);
}

// The flash's three systems, in the order they are made; their sizes follow the body's.
enum BurstKind { kGlow, kSparks, kSmoke, kBursts };

ParticleSystem* Burst(GameObject* parent, const char* name, ParticleSprite sprite, int count,
                      float lifetime, float grow, Color from, Color to, float gravity,
                      uint32_t seed) {
  GameObject* go = GameObject::Create(name, parent->transform());
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->playOnAwake = false;
  ps->duration = 0.1f;
  ps->rateOverTime = 0.f;
  ps->burstCount = count;
  ps->maxParticles = count;
  ps->startLifetime = lifetime;
  ps->endSizeMultiplier = grow;
  ps->startColor = from;
  ps->colorOverLifetime = true;
  ps->endColor = to;
  ps->gravityModifier = gravity;
  ps->sprite = sprite;
  ps->randomInitState = seed;
  return ps;
}

// Speed, size and spread of each system for a body `size` metres across.
void SizeBurst(ParticleSystem& ps, BurstKind kind, float size) {
  float speed = 0.f, particle = 0.f, radius = 0.f;
  switch (kind) {
    case kGlow:  // a white-hot core that swells and fades within a quarter second
      particle = size * 0.65f;
      break;
    case kSparks:
      speed = 4.f + 2.5f * size;
      particle = 0.12f;
      radius = size * 0.3f;
      break;
    case kSmoke:
      speed = 1.2f;
      particle = size * 0.6f;
      radius = size * 0.4f;
      break;
    case kBursts:
      break;
  }
  ps.startSpeed = speed;
  ps.startSize = particle;
  ps.shape = radius > 0.f ? ParticleSystemShape::Sphere : ParticleSystemShape::Point;
  ps.shapeRadius = std::max(radius, 0.01f);
}

// Hides its object `left` seconds of game time after being shown.
class ShapeShiftBurnout : public Behaviour {
  SC_OBJECT(ShapeShiftBurnout, Behaviour)

 public:
  ShapeShiftBurnout() { UseHooks(kUpdate); }
  float left = 0.f;
  void Update() override {
    left -= Time::deltaTime();
    if (left <= 0.f) gameObject()->SetActive(false);
  }
};

// Folds the ghost it sits on away over kFoldSeconds of game time, then hides it. It needs
// nothing but its own object, so the fold ends on time whatever happens to the body.
class ShapeShiftFold : public Behaviour {
  SC_OBJECT(ShapeShiftFold, Behaviour)

 public:
  ShapeShiftFold() { UseHooks(kUpdate); }
  std::vector<Part> parts;  // the ghost's direct children, whole as shown
  float elapsed = 0.f;

  void Begin() {
    parts.clear();
    for (Transform* child : transform()->children())
      parts.push_back(Part{Ref<Transform>(child), child->localScale(), child->localRotation()});
    elapsed = 0.f;
  }
  void Update() override {
    elapsed += Time::deltaTime();
    const bool done = elapsed >= kFoldSeconds;
    const Shape s = Folding(done ? 1.f : elapsed / kFoldSeconds);
    for (const Part& p : parts) Pose(p, s);
    if (done) gameObject()->SetActive(false);
  }
};

// Whether `copy` has the same tree of objects as `source` (what a copy keeps: the objects, not
// every component).
bool SameTree(const Transform& source, const Transform& copy) {
  const auto& a = source.children();
  const auto& b = copy.children();
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameTree(*a[i], *b[i])) return false;
  return true;
}

// Puts `copy` in the pose and look `source` has now: local placement, what is shown, meshes
// and materials. The trees are the same (SameTree).
void CopyPose(const Transform& source, Transform& copy) {
  copy.localPosition(source.localPosition());
  copy.localRotation(source.localRotation());
  copy.localScale(source.localScale());
  GameObject* to = copy.gameObject();
  const GameObject* from = source.gameObject();
  if (to->activeSelf() != from->activeSelf()) to->SetActive(from->activeSelf());
  if (const Renderer* r = from->GetComponent<Renderer>())
    if (Renderer* c = to->GetComponent<Renderer>()) {
      if (c->sharedMaterials != r->sharedMaterials) c->sharedMaterials = r->sharedMaterials;
      if (c->enabled() != r->enabled()) c->enabled(r->enabled());
    }
  if (const MeshFilter* m = from->GetComponent<MeshFilter>())
    if (MeshFilter* c = to->GetComponent<MeshFilter>()) c->mesh = m->mesh;
  const auto& a = source.children();
  const auto& b = copy.children();
  for (size_t i = 0; i < a.size(); ++i) CopyPose(*a[i], *b[i]);
}

// The body the parts belong to: the parent of the live ones.
const Transform* BodyOf(const std::vector<Part>& parts) {
  const Transform* body = nullptr;
  for (const Part& p : parts)
    if (p.transform && p.transform->parent()) body = p.transform->parent();
  return body;
}

// The ghost's children match the body's live parts, one for one and in order.
bool GhostMatches(const Transform& ghost, const Transform& body, const std::vector<Part>& parts) {
  const auto& copies = ghost.children();
  size_t i = 0;
  for (const Part& p : parts) {
    if (!p.transform || p.transform->parent() != &body) continue;
    if (i >= copies.size() || !SameTree(*p.transform, *copies[i])) return false;
    ++i;
  }
  return i == copies.size();
}

}  // namespace

Shape Unfolding(float t) {
  t = Mathf::Clamp01(t);
  if (t >= 1.f) return {Vector3::one(), 0.f};
  const float rise = Grown(BackOut(Mathf::Clamp01(t / 0.65f)));
  const float spread = Grown(BackOut(Mathf::Clamp01((t - 0.25f) / 0.75f)));
  const float left = 1.f - t;
  return {Vector3(spread, rise, spread), -kTwist * left * left};
}

Shape Folding(float t) {
  t = Mathf::Clamp01(t);
  const float narrow = Grown(1.f - EaseIn(Mathf::Clamp01(t / 0.7f)));
  const float sink = Grown(1.f - EaseIn(Mathf::Clamp01((t - 0.3f) / 0.7f)));
  return {Vector3(narrow, sink, narrow), kTwist * t * t};
}

std::vector<Part> FindParts(const Transform& body) {
  std::vector<Part> parts;
  for (Transform* child : body.children()) {
    if (!child->gameObject()->activeSelf()) continue;
    Renderer* r = child->gameObject()->GetComponentInChildren<Renderer>();
    if (!r || !r->enabled()) continue;
    parts.push_back(Part{Ref<Transform>(child), child->localScale(), child->localRotation()});
  }
  return parts;
}

Routine Unfold(const std::vector<Part>& parts, std::function<bool()> current) {
  float elapsed = 0.f;
  for (;;) {
    if (current && !current()) co_return;
    const float t = elapsed / kUnfoldSeconds;
    const Shape s = Unfolding(t);
    for (const Part& p : parts) Pose(p, s);
    if (t >= 1.f) co_return;
    co_await NextFrame{};
    elapsed += Time::deltaTime();
  }
}

namespace {

// Grows `out` by the renderers of active objects at or below `t`.
void AddBounds(const Transform& t, Bounds& out, bool& any) {
  if (!t.gameObject()->activeInHierarchy()) return;
  for (const auto& c : t.gameObject()->components()) {
    const auto* r = dynamic_cast<const Renderer*>(c.get());
    if (!r) continue;
    const Bounds b = r->bounds();
    if (!std::isfinite(b.extents.x) || !std::isfinite(b.center.x)) continue;
    if (any) {
      out.Encapsulate(b);
    } else {
      out = b;
      any = true;
    }
  }
  for (const Transform* child : t.children()) AddBounds(*child, out, any);
}

}  // namespace

bool PartsBounds(const std::vector<Part>& parts, Bounds& out) {
  bool any = false;
  for (const Part& p : parts)
    if (p.transform) AddBounds(*p.transform, out, any);
  return any;
}

Looks::~Looks() {
  // The holder goes with its body; its copy and flash would otherwise stay hidden in the scene.
  if (GameObject* g = ghost_.get()) Destroy(g);
  if (GameObject* f = flash_.get()) Destroy(f);
}

GameObject* Looks::Ghost(const std::vector<Part>& parts, const Transform& body) {
  GameObject* ghost = ghost_.get();
  if (ghost && !GhostMatches(*ghost->transform(), body, parts)) {
    DestroyImmediate(ghost);
    ghost = nullptr;
  }
  if (ghost) return ghost;
  // Built inactive so that nothing copied wakes up before it is stripped.
  ghost = GameObject::Create("ShapeShiftGhost");
  ghost->SetActive(false);
  for (const Part& p : parts) {
    if (!p.transform || p.transform->parent() != &body) continue;
    Instantiate(p.transform->gameObject(), ghost->transform());
  }
  KeepOnlyLooks(ghost);
  ghost->AddComponent<ShapeShiftFold>();
  ghost_ = ghost;
  return ghost;
}

GameObject* Looks::FlashObject() {
  if (GameObject* flash = flash_.get()) return flash;
  GameObject* flash = GameObject::Create("ShapeShiftFlash");
  flash->SetActive(false);
  Burst(flash, "Glow", ParticleSprite::Round, 3, 0.22f, 1.6f, Color(1.f, 0.97f, 0.85f, 1.f),
        Color(1.f, 0.75f, 0.35f, 0.f), 0.f, 11u)
      ->blend = ParticleBlend::Additive;
  Burst(flash, "Sparks", ParticleSprite::Spark, 36, 0.55f, 0.5f, Color(1.f, 0.85f, 0.4f, 1.f),
        Color(1.f, 0.35f, 0.1f, 0.f), 1.2f, 23u);
  Burst(flash, "Smoke", ParticleSprite::Smoke, 14, 1.3f, 2.2f, Color(0.85f, 0.86f, 0.9f, 0.6f),
        Color(0.55f, 0.56f, 0.6f, 0.f), -0.05f, 37u);
  flash->AddComponent<ShapeShiftBurnout>();
  flash_ = flash;
  return flash;
}

void Looks::Warm(const std::vector<Part>& parts) {
  if (const Transform* body = BodyOf(parts)) Ghost(parts, *body);
  FlashObject();
}

GameObject* Looks::Leave(const std::vector<Part>& parts) {
  const Transform* body = BodyOf(parts);
  if (!body) return nullptr;
  // Made now or earlier (warmed while loading, or a last change): posed as the parts are now.
  GameObject* ghost = Ghost(parts, *body);
  ghost->SetActive(false);
  size_t i = 0;
  const auto& copies = ghost->transform()->children();
  for (const Part& p : parts)
    if (p.transform && p.transform->parent() == body) CopyPose(*p.transform, *copies[i++]);
  ghost->transform()->position(body->position());
  ghost->transform()->rotation(body->rotation());
  ghost->transform()->localScale(body->lossyScale());
  ghost->GetComponent<ShapeShiftFold>()->Begin();
  ghost->SetActive(true);
  return ghost;
}

GameObject* Looks::Flash(const Vector3& where, float size) {
  size = std::clamp(std::isfinite(size) ? size : 2.f, 0.5f, 20.f);
  GameObject* flash = FlashObject();
  // Hidden first: a flash still burning clears and bursts again from the start.
  flash->SetActive(false);
  flash->transform()->position(where);
  const auto& systems = flash->transform()->children();
  for (size_t i = 0; i < systems.size() && i < kBursts; ++i)
    if (auto* ps = systems[i]->gameObject()->GetComponent<ParticleSystem>())
      SizeBurst(*ps, static_cast<BurstKind>(i), size);
  flash->GetComponent<ShapeShiftBurnout>()->left = 1.6f;
  flash->SetActive(true);
  for (Transform* child : systems)
    if (auto* ps = child->gameObject()->GetComponent<ParticleSystem>()) ps->Play(false);
  if (const Sound& play = SoundHook()) play(where);
  return flash;
}

void sound(Sound play) { SoundHook() = std::move(play); }

}  // namespace sc::shapeshift
