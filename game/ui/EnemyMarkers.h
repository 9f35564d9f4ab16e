#pragma once
// Markers over the enemies near the player: a small sign floating above each enemy body in
// view, so an enemy is told from traffic by more than its red paint. With the colour-blind
// setting the sign changes shape as well as colour (a cross in a dark disc instead of a red
// arrow), so it never depends on telling red from green. Enemies are the shape-shifters other
// than the player's own controller, found among the scene's root objects a few times a second;
// the markers follow them every frame.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"

namespace sc {

class Image;
class RectTransform;
class TransformerController;

class EnemyMarkers : public Behaviour {
  SC_OBJECT(EnemyMarkers, Behaviour)

 public:
  static constexpr int kMaxMarkers = 8;
  // Enemies farther than this from the camera get no marker.
  static constexpr float kRange = 70.f;
  // How high over the body's origin the sign floats, metres.
  static constexpr float kLift = 3.2f;

  EnemyMarkers() { UseHooks(kLateUpdate); }

  void LateUpdate() override;
  // Markers shown now (tests).
  int shown() const { return shown_; }

 private:
  struct Marker {
    Ref<RectTransform> rect;
    Ref<Image> back;
    Ref<Image> sign;
  };
  void Build();
  void Find();
  void Style(bool colourBlind);
  std::vector<Marker> markers_;
  std::vector<Ref<TransformerController>> enemies_;
  std::vector<GameObject*> roots_;  // scratch for Find, keeps its room
  double nextFind_ = -1;
  int seen_ = -1;
  int shown_ = 0;
};

}  // namespace sc
