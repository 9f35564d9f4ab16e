#include "game/combat/MeshCut.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Plane.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/Destructible.h"
#include "game/combat/MeshSlicer.h"

namespace sc {
namespace {

// The world plane in the object's own space. Normals go through the transpose of the
// local-to-world matrix, which keeps them perpendicular under non-uniform scale.
Plane LocalPlane(const Transform& t, const Vector3& point, const Vector3& normal) {
  const Vector3 localNormal = t.localToWorldMatrix().transpose().MultiplyVector(normal);
  return Plane(localNormal, t.InverseTransformPoint(point));
}

// Swaps the object's solid colliders for the convex hull of its new piece.
void GiveHull(GameObject& go, std::vector<Vector3> points) {
  for (Collider* c : go.GetComponents<Collider>()) {
    if (c->isTrigger() || !c->enabled()) continue;
    c->enabled(false);  // out of the world now, not at the end of the frame
    Destroy(c);
  }
  go.AddComponent<MeshCollider>()->points(std::move(points));
}

void Launch(GameObject& go, const Vector3& anchorPoint) {
  if (go.GetComponent<Rigidbody>()) return;
  auto* body = go.AddComponent<Rigidbody>();
  Vector3 away;
  if (auto* renderer = go.GetComponent<MeshRenderer>())
    away = renderer->bounds().center - anchorPoint;
  away = away.magnitude() > 1e-5f ? away.normalized() : Vector3::zero();
  body->AddForce(away * 10.f, ForceMode::Impulse);
}

}  // namespace

std::vector<Ref<Destructible>> MeshCut::Cut(MeshFilter* victim, const Vector3& anchorPoint,
                                            const Vector3& normalDirection) {
  if (!victim || !victim->mesh) return {};
  GameObject& go = *victim->gameObject();
  Transform& vt = *victim->transform();
  // Buildings break into pieces that break again: one result per thread keeps its storage
  // from cut to cut (the pieces' meshes are copies). A cut started from inside this one (a
  // component's hook, say) gets a result of its own.
  thread_local SliceResult shared;
  thread_local bool sharedInUse = false;
  SliceResult own;
  SliceResult& result = sharedInUse ? own : shared;
  struct InUse {
    bool& flag;
    bool before;
    ~InUse() { flag = before; }
  } inUse{sharedInUse, sharedInUse};
  sharedInUse = true;
  MeshSlicer::Cut(MeshSlicer::FromMesh(*victim->mesh), LocalPlane(vt, anchorPoint, normalDirection),
                  result);
  if (result.pieces.empty()) return {};

  // The victim keeps a piece behind the plane (the left half) when there is one.
  size_t kept = 0;
  for (size_t i = 0; i < result.pieces.size(); ++i)
    if (!result.front[i]) {
      kept = i;
      break;
    }

  MeshRenderer* victimRenderer = go.GetComponent<MeshRenderer>();
  const MaterialPtr material = victimRenderer ? victimRenderer->material() : nullptr;
  auto* d = go.GetComponent<Destructible>();
  if (!d) d = go.AddComponent<Destructible>();
  d->MarkBroken();

  std::vector<Ref<Destructible>> pieces;
  pieces.reserve(result.pieces.size());
  go.name("left side");
  victim->mesh = MeshSlicer::ToMesh(result.pieces[kept], "Split Mesh Left");
  GiveHull(go, std::move(result.pieces[kept].positions));
  Launch(go, anchorPoint);
  pieces.emplace_back(d);

  for (size_t i = 0; i < result.pieces.size(); ++i) {
    if (i == kept) continue;
    GameObject* side = GameObject::Create("right side", vt.parent());
    side->layer(go.layer());
    Transform* st = side->transform();
    st->SetLocalPositionAndRotation(vt.localPosition(), vt.localRotation());
    st->localScale(vt.localScale());
    auto* filter = side->AddComponent<MeshFilter>();
    filter->mesh = MeshSlicer::ToMesh(result.pieces[i], "Split Mesh Right");
    auto* renderer = side->AddComponent<MeshRenderer>();
    if (material) renderer->material(material);
    side->AddComponent<MeshCollider>()->points(std::move(result.pieces[i].positions));
    Launch(*side, anchorPoint);
    Destructible* copy = Destructible::CopyComponent(*d, *side);
    if (copy) {
      copy->mesh_f = filter;
      copy->MarkBroken();
    }
    pieces.emplace_back(copy);
  }
  return pieces;
}

}  // namespace sc
