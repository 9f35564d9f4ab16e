#pragma once
// A spot in the city where the robot can start a side activity. Walking the robot into it puts
// the activity's icon on the robot pad's use button; pressing it offers a rewarded video, and
// the activity starts (through ActivityRegistry) when the video's reward arrives. A skipped or
// unavailable video starts nothing and leaves the button as it was. A spot whose activity is
// not registered hides its marker and offers nothing. The spot stays and can be used again.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"

namespace sc {

class RandomInteractable : public Behaviour {
  SC_OBJECT(RandomInteractable, Behaviour)

 public:
  enum class InteractableType : int32_t {
    BladeChair = 0,
    FlyingChair = 1,
    BallGame = 2,
    RescueMission = 3
  };

  // The activity's icon (a skin icon name) and the use button's caption.
  std::string sprite;
  std::string label;
  // The floating marker above the spot, turned and bobbed while the activity is available.
  Ref<Transform> ren;
  InteractableType activityType = InteractableType::BallGame;

  static void Reflect(Reflector<RandomInteractable>& r) {
    r.Field("sprite", &RandomInteractable::sprite)
        .Field("label", &RandomInteractable::label)
        .Field("ren", &RandomInteractable::ren)
        .Field("type", &RandomInteractable::activityType);
    r.Method("Use", &RandomInteractable::Use);
  }

  RandomInteractable() { UseHooks(kUpdate); }

  // The registry name of each type's activity.
  static const char* ActivityName(InteractableType type);
  const char* activity() const { return ActivityName(activityType); }
  bool available() const;

  // The spot whose action the use button carries now, or null.
  static RandomInteractable* offering();

  // Starts the activity (the reward of the video) and hides the use button.
  void Use();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  Vector3 markerHome_;
  float clock_ = 0.f;
};

}  // namespace sc
