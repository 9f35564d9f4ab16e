/*
 * Lends the robot pad's single use button to whichever spot the robot has entered. Entry rewrites
 * the button's icon, caption and listener; a press goes through the video prompt to Use, which
 * records where the player stands and hands the request to ActivityRegistry. Update just animates
 * the marker.
 */
#include "game/activities/RandomInteractable.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/activities/ActivityRegistry.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerRobot.h"
#include "game/shapes/RobotControls.h"
#include "game/ui/WatchVideo.h"

namespace sc {
namespace {

// Set on entry and left alone on exit, in step with the listener, which also stays on the hidden
// button.
Ref<RandomInteractable> g_offering;

// The robot body in use, when `other` is one of its colliders.
PlayerRobot* RobotOf(Collider& other) {
  // Gives null for strangers and also when the player's body in use is not a robot, so driving
  // through a spot offers nothing.
  Player* body = PlayerController::active();
  if (!body) return nullptr;
  Rigidbody* rb = other.attachedRigidbody();
  GameObject* go = rb ? rb->gameObject() : other.gameObject();
  if (!go || go->GetComponentInParent<Player>() != body) return nullptr;
  return dynamic_cast<PlayerRobot*>(body);
}

Button* UseButton() {
  RobotControls* pad = RobotControls::Inst();
  return pad ? pad->btnUse.get() : nullptr;
}

}  // namespace

const char* RandomInteractable::ActivityName(InteractableType type) {
  switch (type) {
    case InteractableType::BladeChair:
      return "BladeChair";
    case InteractableType::FlyingChair:
      return "FlyingChair";
    case InteractableType::BallGame:
      return "Football";
    case InteractableType::RescueMission:
      return "RescueMission";
  }
  // Reached for a value outside the enum; the empty name is then what available() looks up.
  return "";
}

bool RandomInteractable::available() const { return ActivityRegistry::Has(activity()); }

RandomInteractable* RandomInteractable::offering() { return g_offering.get(); }

void RandomInteractable::Start() {
  Behaviour::Start();
  if (ren) {
    markerHome_ = ren->localPosition();
    // The marker's visibility is settled here once, so the activity has to be registered before
    // this runs for the marker to show. OnTriggerEnter asks the registry again on each entry.
    ren->gameObject()->SetActive(available());
  }
  // Spots differ in phase so that the markers do not bob in step.
  clock_ = static_cast<float>(transform()->GetSiblingIndex()) * 0.9f;
}

void RandomInteractable::Update() {
  if (!ren || !ren->gameObject()->activeSelf()) return;
  clock_ += Time::deltaTime();
  // Computed from markerHome_ rather than the current position, so the bob cannot drift. It swings
  // 0.18 either way about every 2.9 seconds, while the 70 degrees per second make a full turn in
  // just over 5.
  ren->localPosition(markerHome_ + Vector3{0, 0.18f * std::sin(clock_ * 2.2f), 0});
  ren->localRotation(Quaternion::Euler(0, clock_ * 70.f, 0));
}

void RandomInteractable::OnTriggerEnter(Collider& other) {
  if (!RobotOf(other) || !available()) return;
  Button* use = UseButton();
  if (!use) return;
  use->gameObject()->SetActive(true);
  // The button is shared between spots: without this, one press would also run the listener of the
  // spot visited before.
  use->onClick.RemoveAllListeners();
  // An empty sprite or label leaves whatever the button showed last, and a button without these
  // children still works.
  if (Transform* icon = use->transform()->Find("Icon"))
    if (auto* image = icon->gameObject()->GetComponent<Image>(); image && !sprite.empty())
      image->sprite(Sprite::Shape(sprite));
  if (Transform* caption = use->transform()->Find("Label"))
    if (auto* text = caption->gameObject()->GetComponent<Text>(); text && !label.empty())
      text->text(label);
  Ref<RandomInteractable> self(this);
  use->onClick.AddListener([self] {
    if (!self) return;
    // self is tested on the press and again on the reward, as the spot may be destroyed while the
    // video is up.
    WatchVideo::Show([self] {
      if (self) self->Use();
    });
  });
  g_offering = this;
}

void RandomInteractable::OnTriggerExit(Collider& other) {
  if (!RobotOf(other)) return;
  // The listener stays until the next spot replaces it; the button goes away.
  if (Button* use = UseButton()) use->gameObject()->SetActive(false);
}

void RandomInteractable::Use() {
  ActivityRequest request;
  request.spot = transform();
  // The player's place is read now, at the reward, not at the moment the button was pressed.
  // Without a body the spot itself becomes the return position.
  if (Player* body = PlayerController::active()) {
    request.returnPosition = body->transform()->position();
    request.returnYaw = body->transform()->eulerAngles().y;
  } else {
    request.returnPosition = transform()->position();
  }
  // Hidden before the activity starts, so the button cannot be pressed again for this visit.
  if (Button* use = UseButton()) use->gameObject()->SetActive(false);
  Log::Info(std::string("RandomInteractable : ") + gameObject()->name() + " starts " + activity());
  ActivityRegistry::Start(activity(), request);
}

}  // namespace sc
