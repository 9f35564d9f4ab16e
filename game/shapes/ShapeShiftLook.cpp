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

ParticleSystem* Burst(GameObject* parent, const char* name, ParticleSprite sprite, int count,
                      float speed, float lifetime, float size, float grow, Color from, Color to,
                      float radius, float gravity, uint32_t seed) {
  GameObject* go = GameObject::Create(name, parent->transform());
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->duration = 0.1f;
  ps->rateOverTime = 0.f;
  ps->burstCount = count;
  ps->startSpeed = speed;
  ps->startLifetime = lifetime;
  ps->startSize = size;
  ps->endSizeMultiplier = grow;
  ps->startColor = from;
  ps->colorOverLifetime = true;
  ps->endColor = to;
  ps->shape = radius > 0.f ? ParticleSystemShape::Sphere : ParticleSystemShape::Point;
  ps->shapeRadius = std::max(radius, 0.01f);
  ps->gravityModifier = gravity;
  ps->sprite = sprite;
  ps->randomInitState = seed;
  go->SetActive(true);
  return ps;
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

Routine Unfold(std::vector<Part> parts, std::function<bool()> current) {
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

GameObject* MakeGhost(const std::vector<Part>& parts) {
  const Transform* body = nullptr;
  for (const Part& p : parts)
    if (p.transform && p.transform->parent()) body = p.transform->parent();
  if (!body) return nullptr;
  // Built inactive so that nothing copied wakes up before it is stripped.
  GameObject* ghost = GameObject::Create("ShapeShiftGhost");
  ghost->SetActive(false);
  ghost->transform()->position(body->position());
  ghost->transform()->rotation(body->rotation());
  ghost->transform()->localScale(body->lossyScale());
  for (const Part& p : parts) {
    if (!p.transform || p.transform->parent() != body) continue;
    Instantiate(p.transform->gameObject(), ghost->transform());
  }
  KeepOnlyLooks(ghost);
  ghost->SetActive(true);
  // Gone on time whether or not a fold ever runs: the routine needs an active owner, and a
  // ghost left behind is a whole frozen copy of the body standing in the street.
  Destroy(ghost, kFoldSeconds + 0.05f);
  return ghost;
}

Routine Fold(Ref<GameObject> ghost) {
  if (!ghost) co_return;
  std::vector<Part> parts;
  for (Transform* child : ghost->transform()->children())
    parts.push_back(Part{Ref<Transform>(child), child->localScale(), child->localRotation()});
  float elapsed = 0.f;
  while (ghost && elapsed < kFoldSeconds) {
    const Shape s = Folding(elapsed / kFoldSeconds);
    for (const Part& p : parts) Pose(p, s);
    co_await NextFrame{};
    elapsed += Time::deltaTime();
  }
  if (ghost)
    for (const Part& p : parts) Pose(p, Folding(1.f));
}

bool PartsBounds(const std::vector<Part>& parts, Bounds& out) {
  bool any = false;
  for (const Part& p : parts) {
    if (!p.transform) continue;
    for (Renderer* r : p.transform->gameObject()->GetComponentsInChildren<Renderer>()) {
      const Bounds b = r->bounds();
      if (!std::isfinite(b.extents.x) || !std::isfinite(b.center.x)) continue;
      if (any) {
        out.Encapsulate(b);
      } else {
        out = b;
        any = true;
      }
    }
  }
  return any;
}

GameObject* Flash(const Vector3& where, float size) {
  size = std::clamp(std::isfinite(size) ? size : 2.f, 0.5f, 20.f);
  GameObject* flash = GameObject::Create("ShapeShiftFlash");
  flash->transform()->position(where);
  // A white-hot core that swells and fades within a quarter second.
  Burst(flash, "Glow", ParticleSprite::Round, 3, 0.f, 0.22f, size * 0.65f, 1.6f,
        Color(1.f, 0.97f, 0.85f, 1.f), Color(1.f, 0.75f, 0.35f, 0.f), 0.f, 0.f, 11u)
      ->blend = ParticleBlend::Additive;
  Burst(flash, "Sparks", ParticleSprite::Spark, 36, 4.f + 2.5f * size, 0.55f, 0.12f, 0.5f,
        Color(1.f, 0.85f, 0.4f, 1.f), Color(1.f, 0.35f, 0.1f, 0.f), size * 0.3f, 1.2f, 23u);
  Burst(flash, "Smoke", ParticleSprite::Smoke, 14, 1.2f, 1.3f, size * 0.6f, 2.2f,
        Color(0.85f, 0.86f, 0.9f, 0.6f), Color(0.55f, 0.56f, 0.6f, 0.f), size * 0.4f, -0.05f, 37u);
  Destroy(flash, 1.6f);
  if (const Sound& play = SoundHook()) play(where);
  return flash;
}

void sound(Sound play) { SoundHook() = std::move(play); }

}  // namespace sc::shapeshift
