#include "game/activities/ChairBlade.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Destructible.h"
#include "game/combat/Effects.h"
#include "game/combat/MeshCut.h"
#include "game/combat/ReSpawner.h"
#include "game/modes/Mode.h"
#include "game/population/AIHumanoid.h"
#include "game/population/AIItem.h"
#include "game/population/AIVehicle.h"
#include "game/population/Enemy.h"
#include "game/shapes/Player.h"

namespace sc {
namespace {

// A cut merges the sub-meshes and draws every piece with one material, so a look painted with
// several (body paint, glass, lights) first has each part's material colour baked into its
// vertex colours and is drawn with a white copy of its first material, which shows vertex
// colours as they are: the pieces keep their colours apart.
void BakeColours(MeshFilter& filter, MeshRenderer& renderer) {
  const auto& materials = renderer.sharedMaterials;
  const Mesh& source = *filter.mesh;
  if (materials.empty() || (source.subMeshCount() <= 1 && materials.size() <= 1)) return;
  const int count = source.vertexCount();
  std::vector<Color> colors = source.colors();
  colors.resize(count, Color::white());
  std::vector<bool> tinted(count, false);
  std::vector<int> all;
  for (int sub = 0; sub < source.subMeshCount(); ++sub) {
    // The renderer's rule: sub-meshes past the list take the last material.
    const int m = std::min(sub, static_cast<int>(materials.size()) - 1);
    const Color tint = materials[m] ? materials[m]->color : Color::white();
    const std::vector<int>& triangles = source.GetTriangles(sub);
    for (int i : triangles) {
      if (i < 0 || i >= count || tinted[i]) continue;
      tinted[i] = true;
      colors[i] = Color(colors[i].r * tint.r, colors[i].g * tint.g, colors[i].b * tint.b, 1.f);
    }
    all.insert(all.end(), triangles.begin(), triangles.end());
  }
  auto baked = std::make_shared<Mesh>(source.name() + " (cut)");
  baked->vertices(source.vertices());
  baked->normals(source.normals());
  baked->uv(source.uv());
  baked->colors(std::move(colors));
  baked->triangles(std::move(all));
  filter.mesh = std::move(baked);
  auto plain = materials[0] ? std::make_shared<Material>(*materials[0])
                            : std::make_shared<Material>("Cut", Color::white());
  plain->color = Color::white();
  renderer.sharedMaterials = {std::move(plain)};
}

// The mesh a look shows at this moment: a skinned body's current pose, a plain renderer's
// filter mesh.
MeshPtr CurrentMesh(Renderer& look) {
  if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&look)) {
    skinned->UpdateSkin();
    return skinned->sharedMesh ? std::make_shared<Mesh>(*skinned->sharedMesh) : nullptr;
  }
  if (auto* filter = look.GetComponent<MeshFilter>()) return filter->mesh;
  return nullptr;
}

// A still copy of `look` where it stands (world pose and scale), on a plain object of its own
// (a copy of `dummy` when one is set): what the blades cut in place of a pooled body.
MeshRenderer* StillCopy(Renderer& look, MeshRenderer* dummy) {
  MeshPtr mesh = CurrentMesh(look);
  if (!mesh || mesh->vertexCount() == 0) return nullptr;
  const Transform& t = *look.transform();
  GameObject* go = dummy ? Instantiate(dummy->gameObject(), t.position(), t.rotation())
                         : GameObject::Create(look.gameObject()->name() + " (cut)");
  go->transform()->SetPositionAndRotation(t.position(), t.rotation());
  go->transform()->localScale(t.lossyScale());
  go->SetActive(true);
  auto* filter = go->GetComponent<MeshFilter>();
  if (!filter) filter = go->AddComponent<MeshFilter>();
  filter->mesh = std::move(mesh);
  auto* renderer = go->GetComponent<MeshRenderer>();
  if (!renderer) renderer = go->AddComponent<MeshRenderer>();
  renderer->sharedMaterials = look.sharedMaterials;
  return renderer;
}

// Goes back to its pool; an item no pool handed out has nowhere to go and is removed.
void ReleaseItem(AIItem& item) {
  item.Release(true);
  if (item.gameObject()->activeSelf() && !item.isOut()) Destroy(item.gameObject());
}

void ScoreEnemy() {
  if (Mode* mode = Mode::Inst()) mode->EnemyKilled();
}
void ScoreTraffic() {
  if (Mode* mode = Mode::Inst()) mode->TrafficItemDestroyed();
}

// A pooled body's look: its main renderer, else the first renderer under it that shows a mesh.
Renderer* LookOf(AIItem& item) {
  if (item.myBody) return item.myBody.get();
  for (Renderer* r : item.GetComponentsInChildren<Renderer>())
    if (dynamic_cast<MeshRenderer*>(r) || dynamic_cast<SkinnedMeshRenderer*>(r)) return r;
  return nullptr;
}

}  // namespace

void ChairBlade::Awake() {
  if (!_sound) _sound = GetComponent<AudioSource>();
}

void ChairBlade::OnTriggerEnter(Collider& other) {
  GameObject* hit = other.gameObject();
  if (Rigidbody* body = other.attachedRigidbody()) hit = body->gameObject();
  if (!hit || hit->GetComponentInParent<BladePiece>()) return;
  // The rider, and the chair's own body.
  if (hit->GetComponentInParent<Player>()) return;
  Effects* fx = hit->GetComponent<Effects>();
  if (!fx) fx = other.GetComponentInParent<Effects>();
  if (!fx) return;
  const Vector3 point = other.ClosestPoint(transform()->position());

  if (auto* item = fx->GetComponent<AIItem>()) {
    if (!item->gameObject()->activeInHierarchy()) return;
    Renderer* look = LookOf(*item);
    MeshRenderer* copy = look ? StillCopy(*look, dummy.get()) : nullptr;
    if (dynamic_cast<AIHumanoid*>(item)) {
      ScoreEnemy();
    } else if (dynamic_cast<AIVehicle*>(item)) {
      if (item->cont)
        ScoreEnemy();
      else
        ScoreTraffic();
    } else if (item->GetComponent<Enemy>() || item->cont) {
      ScoreEnemy();
    } else {
      ScoreTraffic();
    }
    if (copy && Slice(copy, point).empty()) Destroy(copy->gameObject());
    ReleaseItem(*item);
    return;
  }

  // A building breaks as a struck building does: its own pieces, its own score.
  if (auto* d = fx->GetComponent<Destructible>(); d && d->isActiveAndEnabled()) {
    if (d->broken()) return;
    auto* dm = fx->GetComponent<DamageManager>();
    if (!dm || !dm->alive()) return;
    fx->owner = GetComponent<Collider>();
    dm->ApplyForce(Vector3::zero(), 1);
    return;
  }

  if (!fx->GetComponent<MeshRenderer>()) return;
  Effects* target = ReSpawner::getObject(fx);
  if (!target) return;
  auto* renderer = target->GetComponent<MeshRenderer>();
  if (!renderer || Slice(renderer, point).empty()) return;
  // The pieces no longer take part in chain reactions.
  target->enabled(false);
  Destroy(target);
}

std::vector<GameObject*> ChairBlade::Slice(MeshRenderer* r, Vector3 point) {
  if (!r) return {};
  auto* filter = r->GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return {};
  BakeColours(*filter, *r);
  const std::vector<Ref<Destructible>> pieces = MeshCut::Cut(filter, point, Vector3::up());
  if (pieces.empty()) return {};
  if (AudioSource* s = _sound.get())
    if (s->clip) s->PlayOneShot(s->clip);
  ++cuts_;
  std::vector<GameObject*> out;
  out.reserve(pieces.size());
  for (const Ref<Destructible>& piece : pieces) {
    if (!piece) continue;
    GameObject* go = piece->gameObject();
    if (!go->GetComponent<BladePiece>()) go->AddComponent<BladePiece>();
    Destroy(go, pieceLifetime);
    out.push_back(go);
  }
  return out;
}

}  // namespace sc
