/*
 * Stores each transform's local pose as the source of truth and derives the world pose from it on
 * demand. Writes go through MarkChanged, which flags the transform and its descendants dirty;
 * reads go through UpdateWorld, which recomputes from the nearest clean ancestor down. World-space
 * setters first convert into the parent's space and then store local values. SetParent ties
 * hierarchy, pose and scene together and relies on that order of steps.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace sc {
namespace {
// Shared by all transforms, so a later change anywhere gets a higher stamp. Starts at the initial
// changeStamp_, making the first change 2.
uint64_t g_changeCounter = 1;

// Declared early because SetParent needs it before its definition at the end.
void MoveTreeToScene(GameObject* go, Scene* scene);
}  // namespace

Transform::~Transform() = default;

// Unlike MarkSubtree, it doesn't stop when this transform is already dirty: its own stamp moves on
// with each write.
void Transform::MarkChanged() {
  ++g_changeCounter;
  changeStamp_ = g_changeCounter;
  hasChanged_ = true;
  worldDirty_ = true;
  for (Transform* c : children_) c->MarkSubtree(g_changeCounter);
}

// Recursive: hierarchies are shallow, and this runs on every write, so it must not allocate.
// A transform whose world pose is still dirty has a dirty subtree whose stamps nobody has read
// since they were set (reading a pose, a stamp or hasChanged cleans the transform and its
// ancestors), so a second move before anyone looks changes nothing below it. An animator
// writing every bone of a skeleton thus marks each bone once, not once per ancestor.
void Transform::MarkSubtree(uint64_t stamp) {
  if (worldDirty_) return;
  changeStamp_ = stamp;
  hasChanged_ = true;
  worldDirty_ = true;
  for (Transform* c : children_) c->MarkSubtree(stamp);
}

void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // Parents are brought up to date first, so a clean transform has only clean ancestors.
    // MarkSubtree's early return depends on this.
    parent_->UpdateWorld();
    localToWorld_ = parent_->localToWorld_ * local;
    // Normalised so that rounding errors don't build up along deep chains.
    worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
    // A parent at (10, 0, 0) with scale 2 and no rotation puts a child with local (1, 0, 0) at
    // (12, 0, 0).
    worldPosition_ = parent_->localToWorld_.MultiplyPoint3x4(localPosition_);
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
    worldPosition_ = localPosition_;
  }
  worldDirty_ = false;
}

void Transform::localPosition(const Vector3& v) {
  localPosition_ = v;
  MarkChanged();
}
void Transform::localRotation(const Quaternion& q) {
  localRotation_ = q.normalized();
  MarkChanged();
}
void Transform::localScale(const Vector3& v) {
  localScale_ = v;
  MarkChanged();
}

Vector3 Transform::position() const {
  UpdateWorld();
  return worldPosition_;
}

void Transform::position(const Vector3& v) {
  localPosition(parent_ ? parent_->InverseTransformPoint(v) : v);
}

Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::rotation(const Quaternion& q) {
  // World rotation is parent * local, so the parent's part is undone on the left. With a parent
  // turned 30 degrees about an axis, asking for 90 about it stores 60.
  localRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

// Multiplies scales per component up the chain and ignores rotation, so it is only approximate
// below a rotated, unevenly scaled parent. Not cached: each call walks to the root.
Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return Vector3::Scale(parent_->lossyScale(), localScale_);
}

// Sets both values before a single MarkChanged, so the subtree is marked once and gets one stamp.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = (Quaternion::Inverse(parent_->rotation()) * q).normalized();
  } else {
    localPosition_ = p;
    localRotation_ = q.normalized();
  }
  MarkChanged();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = p;
  localRotation_ = q.normalized();
  MarkChanged();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}

// Inverted anew on each call; hold on to the result when converting many points.
Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 dir = worldPosition - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
  if (dir.sqrMagnitude() < 1e-12f) return;
  rotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
  LookAt(target.position(), worldUp);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
  position(position() +
           (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

// Multiplying on the right turns about the transform's own axes, on the left about the world's.
void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  Quaternion q = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self)
    localRotation(localRotation_ * q);
  else
    rotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
  if (relativeTo == Space::Self)
    rotation(rotation() * Quaternion::AngleAxis(angle, axis));
  else
    rotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  // Swings the offset from the pivot: half a turn about the y axis through the origin takes (1, 0,
  // 0) to (-1, 0, 0).
  Vector3 p = point + q * (position() - point);
  SetPositionAndRotation(p, q * rotation());
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return localToWorldMatrix().MultiplyPoint3x4(p);
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return worldToLocalMatrix().MultiplyPoint3x4(p);
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return Quaternion::Inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
  return localToWorldMatrix().MultiplyVector(v);
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return worldToLocalMatrix().MultiplyVector(v);
}

// Does no cycle check and keeps the local values, so the world pose may jump; SetParent handles
// both. A new child goes last among its siblings.
void Transform::AttachTo(Transform* newParent) {
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  MarkChanged();
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  // IsChildOf is true for the transform itself, so this also refuses making it its own parent.
  if (p && p->IsChildOf(*this)) {
    Log::Error("SetParent: '" + p->name() + "' is inside '" + name() +
               "'; a transform can't be its own ancestor");
    return;
  }
  GameObject* go = gameObject();
  // Must be read before AttachTo, after which these would be computed from the new parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  AttachTo(p);
  if (worldPositionStays) {
    if (p) {
      localPosition_ = p->InverseTransformPoint(worldPos);
      localRotation_ = (Quaternion::Inverse(p->rotation()) * worldRot).normalized();
      Vector3 ps = p->lossyScale();
      // A world scale of 6 under a parent scale of 2 gives 3. Where the parent's scale is 0 no
      // local value can restore the world scale, so it is stored undivided.
      auto div = [](float a, float b) { return b != 0 ? a / b : a; };
      localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
    MarkChanged();
  }
  // A child lives in its parent's scene.
  if (p && p->gameObject()->scene() != go->scene()) MoveTreeToScene(go, p->gameObject()->scene());
  // Runs last, once links, pose and scene are settled. Detaching to no parent leaves the object in
  // its current scene.
  detail_lifecycle::Refresh(go);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Takes the first child with a matching name at each level and never backtracks: for "Arm/Hand"
// with two children named "Arm", only the first is searched. An empty path gives null, not this
// transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t == this ? nullptr : t);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// For a root this is its place in the scene's root list, which can shift when another object
// leaves the scene.
int Transform::GetSiblingIndex() const {
  if (!parent_) {
    auto roots = gameObject()->scene()->GetRootGameObjects();
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i] == gameObject()) return static_cast<int>(i);
    return 0;
  }
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The index counts positions after the removal: moving A to 1 in [A, B, C] gives [B, A, C]. The
  // clamp also turns the full child count that SetAsLastSibling passes into the last place.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
  // Works on a copy, because SetParent erases each child from children_.
  auto kids = children_;
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

namespace {
void MoveTreeToScene(GameObject* go, Scene* scene) {
  detail_lifecycle::MoveToScene(go, scene);
  // MoveToScene changes only scene ownership, not hierarchy links, so children() can be walked
  // directly.
  for (Transform* c : go->transform()->children()) MoveTreeToScene(c->gameObject(), scene);
}
}  // namespace

}  // namespace sc
