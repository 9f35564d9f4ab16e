/*
 * Runs the shared life of a population item: each frame it picks how costly the item's look may
 * be, then decides whether the item stays, moves or is given up. A free item goes back to its pool
 * through Release, while a body of a transformable passes Release and _Destroy on to its root.
 * Reset builds on Restore, which needs the body settings recorded by Awake. Placement works by
 * moving the item first and testing the spot afterwards, since the overlap test reads the item's
 * own position.
 */
#include "game/population/AIItem.h"

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/character/ShooterAI.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/weapons/WeaponController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Effects.h"
#include "game/population/AIPool.h"
#include "game/population/AITransformable.h"
#include "game/population/CreateAI.h"
#include "game/population/Enemy.h"
#include "game/shapes/PlayerController.h"

namespace sc {

void AIItem::Reflect(Reflector<AIItem>& r) {
  r.Field("clearDistance", &AIItem::clearDistance)
      .Field("myBody", &AIItem::myBody)
      .Field("cont", &AIItem::cont)
      .Method("Relocate", &AIItem::Relocate);
}

AIItem::AIItem() { UseHooks(kUpdate); }

AIItem::~AIItem() {
  if (std::shared_ptr<AIPool> p = pool.lock()) p->Forget(this);
}

void AIItem::Awake() {
  Behaviour::Awake();
  if (const Rigidbody* body = GetComponent<Rigidbody>()) {
    bodyKinematic_ = body->isKinematic();
    bodyConstraints_ = static_cast<uint32_t>(body->constraints());
    bodyInterpolation_ = static_cast<int>(body->interpolation());
  }
  awoken_ = true;
  for (SkinnedMeshRenderer* skin : GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
    // Skins beyond the sixth are not recorded, so ShowLook never switches them.
    if (skinCount_ == kMaxSkins) break;
    Skin& k = skins_[static_cast<size_t>(skinCount_++)];
    k.skinned = skin;
    GameObject* go = skin->gameObject();
    k.stillMesh = go->GetComponent<MeshFilter>() ? go->GetComponent<MeshFilter>()
                                                 : go->AddComponent<MeshFilter>();
    k.still = go->GetComponent<MeshRenderer>() ? go->GetComponent<MeshRenderer>()
                                               : go->AddComponent<MeshRenderer>();
    k.still->sharedMaterials = skin->sharedMaterials;
    // Starts off to match look_, which begins as Near; ShowLook returns early while the look is
    // unchanged and would not correct a mismatch.
    k.still->enabled(false);
    // Items are made while their pools are warmed in the loading: skinning once here (twice,
    // for the current and the last pose) sizes the skin's working lists, so that the first
    // held pose in play allocates nothing.
    skin->UpdateSkin();
    skin->UpdateSkin();
  }
  if (skinCount_ > 0)
    if (Animator* anim = GetComponent<Animator>()) {
      anim->keepStateOnDisable = true;
      animator_ = anim;
    }
}

void AIItem::ShowLook(Look look) {
  if (look == look_) return;
  look_ = look;
  lookShown_ = look != Look::Hidden;
  for (int i = 0; i < skinCount_; ++i) {
    Skin& k = skins_[static_cast<size_t>(i)];
    SkinnedMeshRenderer* skin = k.skinned.get();
    MeshRenderer* still = k.still.get();
    if (!skin || !still) continue;
    if (look == Look::Far) {
      skin->UpdateSkin();  // the pose it stops in
      if (MeshFilter* f = k.stillMesh.get()) f->mesh = skin->sharedMesh;
    }
    skin->enabled(look == Look::Near);
    still->enabled(look == Look::Far);
  }
  if (Behaviour* anim = animator_.get()) anim->enabled(look == Look::Near);
}

// Without a main camera the look falls back to Near. The statics below are shared by all items, so
// the first item to get here in a frame does the per-frame work for the rest.
void AIItem::CullLook() {
  if (skinCount_ == 0) return;
  Look look = Look::Near;
  if (Camera* cam = Camera::main()) {
    // One set of planes per frame for every item.
    static FrustumPlanes planes{};
    static int planesFrame = -1;
    static ObjectId planesCamera{};
    if (planesFrame != Time::frameCount() || planesCamera != cam->id()) {
      planes = GeometryUtility::CalculateFrustumPlanes(*cam);
      planesFrame = Time::frameCount();
      planesCamera = cam->id();
    }
    // The animated reach shrinks while more skins than kAnimatedSkins were animated in the
    // last frame and grows back when fewer were, so a crowd costs a bounded amount of
    // skinning: the nearest bodies move, those farther off hold their pose.
    static float reach = kAnimateRange;
    static int animated = 0, animatedFrame = -1;
    if (Time::frameCount() < animatedFrame) reach = kAnimateRange;  // the engine started over
    // The first item of a frame judges the total of the last one. With 40 skins animated, a reach
    // of 35 drops to 33.25; below 24 it grows by 2 percent, up to 35; from 24 to 32 it holds. It
    // never shrinks below 8.
    if (animatedFrame != Time::frameCount()) {
      if (animated > kAnimatedSkins)
        reach = Mathf::Max(reach * 0.95f, 8.f);
      else if (animated < kAnimatedSkins * 3 / 4)
        reach = Mathf::Min(reach * 1.02f, kAnimateRange);
      animated = 0;
      animatedFrame = Time::frameCount();
    }
    const Vector3 at = transform()->position();
    if (!GeometryUtility::TestPlanesAABB(planes,
                                         Bounds(at + Vector3(0, 1.2f, 0), Vector3(5, 5, 5))))
      look = Look::Hidden;
    else {
      // A little farther to stop than to start, so a body at the edge does not flicker.
      const float edge = look_ == Look::Near ? reach * 1.15f : reach;
      // With a reach of 20, a body already animated keeps moving out to 23, while a still or
      // hidden one must come within 20 to start.
      if ((at - cam->transform()->position()).sqrMagnitude() > edge * edge)
        look = Look::Far;
      else
        animated += skinCount_;
    }
  }
  ShowLook(look);
}

void AIItem::Restore() {
  if (Effects* fx = GetComponent<Effects>()) fx->Reset();
  // An item that has not woken has recorded nothing; writing the default fields would overwrite
  // its authored body settings.
  if (awoken_)
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
      body->isKinematic(bodyKinematic_);
      body->constraints(static_cast<RigidbodyConstraints>(bodyConstraints_));
      body->interpolation(static_cast<RigidbodyInterpolation>(bodyInterpolation_));
      // Comes after the kinematic flag is put back, so the velocities are cleared on a body that
      // is dynamic again.
      if (!bodyKinematic_) {
        body->velocity(Vector3::zero());
        body->angularVelocity(Vector3::zero());
      }
    }
  if (NavMeshAgent* agent = GetComponent<NavMeshAgent>()) agent->enabled(true);
  if (VehicleController* car = GetComponent<VehicleController>()) car->enabled(true);
  if (ThirdPersonController* walker = GetComponent<ThirdPersonController>()) walker->enabled(true);
  if (ShooterAI* ai = GetComponent<ShooterAI>()) ai->enabled(true);
  enabled(true);
}

bool AIItem::isOut() const {
  std::shared_ptr<AIPool> p = pool.lock();
  return p && p->IsOut(this);
}

void AIItem::Update() {
  AIItem* root = cont.get();
  // The root of a transformable has itself as cont and skips both the look and the distance rule;
  // its bodies run them instead.
  if (root == this) return;
  CullLook();
  if (!root) {
    CreateAI* centre = CreateAI::Inst();
    if (!centre) return;
    const float d2 = (transform()->position() - centre->transform()->position()).sqrMagnitude();
    // Distances are compared squared: with a clearDistance of 150 the limit is 22500, so an item
    // 160 away (25600) is released even when its shape is allowed.
    if (InSet(shape(), centre->shapes) && d2 <= clearDistance * clearDistance) return;
    Release(false);
    return;
  }
  // A body of a transformable: only enemy bodies follow the player around.
  if (!enemyLooked_) {
    enemy_ = GetComponent<Enemy>();
    // Set even when there is no Enemy, so that a body without one is not searched again every
    // frame.
    enemyLooked_ = true;
  }
  Enemy* enemy = enemy_.get();
  Player* player = PlayerController::active();
  if (!enemy || !player) return;
  const ShapeID allowed = player->shape() | player->supportedShape;
  if (InSet(enemy->shape(), allowed)) {
    // The limit is the root's clearDistance, not the body's own.
    const float reach = cont->clearDistance;
    if ((transform()->position() - player->transform()->position()).sqrMagnitude() > reach * reach)
      Relocate();
    return;
  }
  // Said once per change of shape: the transformable ignores the releases that follow while it
  // is changing.
  if (!cont->transforming)
    Log::Info("AIItem : the player's body supports " + ToString(player->supportedShape) + "; '" +
              name() + "' changes shape");
  // cont is set here, so this reaches the root, which answers with a change of shape and not with
  // a return to the pool.
  Release(false);
}

AIItem* AIItem::Spawn() {
  Relocate();
  Transform* t = transform();
  return Instantiate(this, t->position(), t->rotation());
}

void AIItem::_Destroy() {
  AITransformable* root = cont.get();
  if (root && root != this) {
    root->_Destroy();
    return;
  }
  Destroy(gameObject());
}

void AIItem::Relocate() {
  Log::Error("AIItem : '" + name() + "' has no placement of its own; it stays where it is");
}

// The local shared handle keeps the pool alive until the call ends, even if the pack lets go of it
// meanwhile.
void AIItem::Release(bool reset) {
  AITransformable* root = cont.get();
  if (root && root != this) {
    root->Release(reset);
    return;
  }
  std::shared_ptr<AIPool> p = pool.lock();
  if (!p) {
    // Not from a pack (placed by hand, or its pack is gone): recycling only hides it.
    pooled_ = Pooled::No;
    gameObject()->SetActive(false);
    return;
  }
  // A refusal ends the call before Reset, so an item already given back is not healed and moved a
  // second time.
  if (!p->Release(this)) return;
  if (reset) Reset();
}

void AIItem::Reset() {
  Restore();
  if (Health* hc = GetComponent<Health>()) hc->currentHealth = static_cast<float>(hc->maxHealth);
  if (DamageManager* dm = GetComponent<DamageManager>()) dm->HP = dm->MaxHP;
  if (WeaponController* wc = GetComponent<WeaponController>()) wc->enabled(true);
  // Pitch and roll are dropped and the heading is kept: (20, 90, 5) becomes (0, 90, 0). Relocate
  // runs afterwards and may still set a rotation of its own.
  transform()->eulerAngles(Vector3(0.f, transform()->eulerAngles().y, 0.f));
  Relocate();
  enabled(true);
}

void AIItem::LeavePool() {
  std::shared_ptr<AIPool> p = pool.lock();
  if (!p) return;
  // Release has to come before Forget. Forget marks the item as not pooled, after which Release
  // would refuse it and the hiding step would not run. Forget then takes it off the kept list,
  // where Release may just have put it.
  p->Release(this);
  p->Forget(this);
  pool.reset();
}

bool AIItem::CheckSpace() {
  Log::Error("AIItem : '" + name() + "' has no spot test of its own");
  return false;
}

// Only colliders with an AIItem on their object or a parent count; walls and ground do not block a
// spot. The result list is shared by all items, so its contents last only until the next call.
bool AIItem::OtherItemWithin(float radius) const {
  AITransformable* mine = cont.get();
  static std::vector<Collider*> found;  // kept: placing an item allocates nothing
  Physics::OverlapSphereNonAlloc(transform()->position(), radius, found);
  for (Collider* c : found) {
    AIItem* other = c->GetComponentInParent<AIItem>();
    if (!other || other == this) continue;
    // The other bodies of the same character stand where this one will, hidden or not.
    if (mine && (other->cont.get() == mine || other == mine)) continue;
    return true;
  }
  return false;
}

void AIItem::PlaceOnNavMesh() {
  CreateAI* centre = CreateAI::Inst();
  if (!centre) return;
  const Vector3 c = centre->transform()->position();
  // A clearDistance of 150 lets the mesh search reach 112.5 from the sampled point.
  const float reach = clearDistance * 0.75f;
  NavMeshHit hit;
  for (int attempt = 0; attempt < 5; ++attempt) {
    const Vector3 p = c + Random::insideUnitSphere() * 50.f;
    if (!NavMesh::SamplePosition(p, hit, reach, NavMesh::AllAreas)) continue;
    // The item must already stand at the candidate spot, because CheckSpace measures from its
    // position. A failed try therefore leaves it there until the next one moves it.
    transform()->SetPositionAndRotation(hit.position, Quaternion::identity());
    if (CheckSpace()) return;
  }
  // This last resort skips CheckSpace, so the item may overlap another. If no mesh is found here
  // either, it stays at the last spot tried.
  if (NavMesh::SamplePosition(c, hit, reach, NavMesh::AllAreas))
    transform()->SetPositionAndRotation(hit.position, Quaternion::identity());
}

}  // namespace sc
