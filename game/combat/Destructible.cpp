#include "game/combat/Destructible.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/MeshCut.h"

namespace sc {

void Destructible::Awake() { FindDefaults(); }

void Destructible::FindDefaults() {
  if (!mesh_f) mesh_f = GetComponent<MeshFilter>();
  if (!sound) sound = GetComponent<AudioSource>();
}

bool Destructible::Break(Vector3 point, int depth, float t) {
  if (broken_ || !isActiveAndEnabled()) return false;
  FindDefaults();  // parts added after this one
  broken_ = true;  // a listener striking this again is ignored
  onBreak.Invoke();
  if (!isActiveAndEnabled()) return false;
  StartCoroutine(Cut(point, depth, t));
  if (AudioSource* s = sound.get()) s->Play();
  return true;
}

Routine Destructible::Cut(Vector3 point, int depth, float t) {
  broken_ = true;
  const float removeAfter = std::max(t - 1.f, 0.f);
  if (depth < 1) {
    Destroy(gameObject(), removeAfter);
    co_return;
  }
  Bounds bounds(transform()->position(), Vector3::zero());
  if (auto* renderer = GetComponent<MeshRenderer>()) bounds = renderer->bounds();
  const float radius = bounds.max().magnitude();
  const Vector3 at = point.sqrMagnitude() < 1e-10f ? bounds.center : point;
  const Vector3 r = Random::insideUnitSphere();
  if (Collider* c = GetComponent<Collider>()) {
    c->enabled(false);
    Destroy(c);
  }
  Vector3 normal = Quaternion::AngleAxis(90.f, Vector3::up()) * (r * radius);
  // A plane needs a direction; the draw (or a mesh at the origin) can leave almost none.
  if (normal.sqrMagnitude() < 1e-10f) normal = Vector3::up();

  const std::vector<Ref<Destructible>> pieces = MeshCut::Cut(mesh_f.get(), at, normal);
  // The pieces (this one among them) may be removed while the routine waits.
  const Ref<Destructible> self(this);
  for (const Ref<Destructible>& piece : pieces) {
    if (Destructible* p = piece.get()) co_await p->Cut(at, depth - 1, t);
    co_await NextFrame{};
    if (!self) co_return;
  }
  Destroy(gameObject(), removeAfter);
}

Component* Destructible::CopyComponentOf(const Component& original, GameObject& destination) {
  Component* added = destination.AddComponent(original.type());
  if (added) original.type().CopyFields(*added, original, {});
  return added;
}

}  // namespace sc
