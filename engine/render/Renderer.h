#pragma once
// Base of everything the app draws. An enabled renderer on an active object is listed in
// RenderRegistry::renderers(); disabling it (or its object) takes it off the list.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"

namespace sc {

class Renderer : public Behaviour {
  SC_OBJECT(Renderer, Behaviour)

  std::vector<MaterialPtr> sharedMaterials;
  bool castShadows = true;
  bool receiveShadows = true;
  int sortingOrder = 0;

  static void Reflect(Reflector<Renderer>& r);

  // The first material, or null.
  MaterialPtr material() const;
  // Replaces the first material (adds one when there is none).
  void material(MaterialPtr value);

  // Axis-aligned box around what is drawn, in world space.
  virtual Bounds bounds() const;
  // The same in the object's own space (a point at the origin unless the kind knows better).
  virtual Bounds localBounds() const { return Bounds(); }

  // Set by the app's renderer after culling; false until it says otherwise.
  bool isVisible() const { return isVisible_; }
  void isVisible(bool value) { isVisible_ = value; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  friend class StaticBatching;
  friend struct StaticBatchingAccess;
  int registryIndex_ = -1;
  bool isVisible_ = false;
  // Static batching's bookkeeping (engine/render/StaticBatching).
  int batchCell_ = -1, batchSlot_ = -1;
  int batchStill_ = 0;       // frames unchanged; -1: cannot be merged until it changes
  bool batchMoved_ = false;  // left a batch by changing: drawn on its own for good
  uint64_t batchSeenStamp_ = 0, batchSignature_ = 0;
};

namespace detail {
// The world box around a local box under a transform matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld);
}  // namespace detail

}  // namespace sc
