#pragma once
// What a change of shape looks like. The arriving body's look (its model) unfolds out of the
// ground, rising first and then spreading, with a twist that settles; a copy of the leaving
// body's look, made only of its renderers, folds away where the body stood; at the arrival a
// flash, sparks and smoke cover the swap and the transformation sound plays. Purely visual:
// the bodies' hand-over keeps the timing of Transformation's steps.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace sc {

class GameObject;
class Transform;

namespace shapeshift {

// Seconds the arriving look takes to unfold and the leaving copy to fold away.
inline constexpr float kUnfoldSeconds = 0.45f;
inline constexpr float kFoldSeconds = 0.35f;
// The smallest share of its size a folded part keeps: a zero scale leaves no normals to light.
inline constexpr float kFoldedScale = 0.05f;

// Scale factors (of the part's own scale) and twist in degrees about its up axis, at t in
// [0, 1] of the unfold (kFoldedScale and the full twist at 0, exactly 1 and 0 at 1; it rises
// before it spreads and overshoots a little) and of the fold (the reverse: it narrows before
// it sinks, ending at kFoldedScale).
struct Shape {
  Vector3 scale;
  float twist;
};
Shape Unfolding(float t);
Shape Folding(float t);

// A part of a body's look with the pose it has when whole.
struct Part {
  Ref<Transform> transform;
  Vector3 scale;
  Quaternion rotation;
};
// The direct children of `body` that hold an enabled renderer somewhere below them, with
// their current local scale and rotation.
std::vector<Part> FindParts(const Transform& body);

// Unfolds `parts` over kUnfoldSeconds of game time, then puts them back exactly as they were
// whole. Stops, leaving the parts as they are, once `current` says false (a newer change
// took over); parts destroyed meanwhile are skipped. The list is not copied: `current` is
// asked first at every frame, and the list must live while it says true (without `current`,
// as long as the routine).
Routine Unfold(const std::vector<Part>& parts, std::function<bool()> current);

// The leaving copy and the flash of one body, made on its first change of shape and reused
// for every later one, so that changing shape in play makes no objects. Both are scene objects
// of their own (they stay where the change happened while the character moves on) that hide
// themselves when done; they are destroyed with this holder.
class Looks {
 public:
  Looks() = default;
  Looks(const Looks&) = delete;
  Looks& operator=(const Looks&) = delete;
  ~Looks();

  // A copy of `parts` as they look now, at their world placement, holding only transforms,
  // mesh filters and renderers (nothing of the body's behaviour), under one root object named
  // "ShapeShiftGhost". It folds itself away over kFoldSeconds of game time and then hides,
  // whatever becomes of the body meanwhile. Null when there is nothing to copy. The copy is
  // made again only when the parts' tree has changed shape since the last time.
  GameObject* Leave(const std::vector<Part>& parts);
  // The flash, sparks and smoke at `where`, sized for a body `size` metres across, under a
  // root object named "ShapeShiftFlash" that hides once they have burnt out (a flash still
  // burning starts over). Plays the transformation sound there.
  GameObject* Flash(const Vector3& where, float size);

  // Makes the copy of `parts` and the flash now, hidden, so that the first change in play
  // makes nothing either (pooled characters call it while their pools are warmed).
  void Warm(const std::vector<Part>& parts);

  GameObject* ghost() const { return ghost_.get(); }
  GameObject* flash() const { return flash_.get(); }

 private:
  // The copy for the parts of `body`, made afresh when the parts' tree no longer matches it.
  GameObject* Ghost(const std::vector<Part>& parts, const Transform& body);
  GameObject* FlashObject();
  Ref<GameObject> ghost_, flash_;
};

// The world box of the parts' renderers; false when they have none.
bool PartsBounds(const std::vector<Part>& parts, Bounds& out);

// The sound of a change of shape, played at the flash (the sound side plugs it in). None by
// default.
using Sound = std::function<void(const Vector3& where)>;
void sound(Sound play);

}  // namespace shapeshift
}  // namespace sc
