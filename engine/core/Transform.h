#pragma once
// Position, rotation and scale in a hierarchy. World values are cached and recomputed on
// demand; any change bumps changeStamp() on the transform and all its descendants, which lets
// systems (physics, rendering) notice moved objects without polling their poses.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace sc {

enum class Space { World, Self };

class Transform final : public Component {
  SC_OBJECT(Transform, Component)

  Transform() = default;
  ~Transform() override;

  Vector3 localPosition() const { return localPosition_; }
  void localPosition(const Vector3& v);
  Quaternion localRotation() const { return localRotation_; }
  void localRotation(const Quaternion& q);
  Vector3 localScale() const { return localScale_; }
  void localScale(const Vector3& v);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void localEulerAngles(const Vector3& e) { localRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  void position(const Vector3& v);
  Quaternion rotation() const;
  void rotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void eulerAngles(const Vector3& e) { rotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  void forward(const Vector3& v) { rotation(Quaternion::LookRotation(v)); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up());
  void Translate(const Vector3& translation, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;  // rotation only
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;  // rotation and scale
  Vector3 InverseTransformVector(const Vector3& v) const;

  // Hierarchy. SetParent keeps the world pose when worldPositionStays (the local values then
  // change), else keeps the local values.
  Transform* parent() const { return parent_; }
  void parent(Transform* p) { SetParent(p, true); }
  void SetParent(Transform* p, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  // Reading either cleans the world pose, which is what lets a move skip a subtree nobody has
  // looked at since its last move (see MarkSubtree).
  uint64_t changeStamp() const {
    UpdateWorld();
    return changeStamp_;
  }
  bool hasChanged() const {
    UpdateWorld();
    return hasChanged_;
  }
  void hasChanged(bool v) {
    UpdateWorld();
    hasChanged_ = v;
  }

 private:
  friend class GameObject;
  friend struct detail_lifecycle;
  void MarkChanged();
  void MarkSubtree(uint64_t stamp);
  void UpdateWorld() const;
  void AttachTo(Transform* newParent);  // hierarchy links only

  Vector3 localPosition_ = Vector3::zero();
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t changeStamp_ = 1;
  bool hasChanged_ = true;
  mutable bool worldDirty_ = true;
  mutable Matrix4x4 localToWorld_;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
};

}  // namespace sc
