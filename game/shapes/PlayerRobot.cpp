/*
 * Runs the robot's weapons, hover board and wind effect, and its share of the HUD. Aiming and
 * firing happen in the IK callback: the camera gives a wanted point, the stored aim point moves
 * towards it at a limited speed, and guns and laser shoot at the stored point or straight ahead.
 * The interactables group is shown when the change into the robot finishes and hidden when the
 * robot is disabled.
 */
#include "game/shapes/PlayerRobot.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/DamageManager.h"
#include "game/core/Core.h"
#include "game/core/Manager.h"
#include "game/customisation/RobotFit.h"
#include "game/shapes/RobotControls.h"
#include "game/ui/HUD.h"

namespace sc {
namespace {

// Degrees; a zero-length vector counts as 0.
float AngleBetween(const Vector3& a, const Vector3& b) {
  // A target exactly at the robot's position therefore fails the 45-degree test of the IK pass.
  if (a.sqrMagnitude() == 0.f || b.sqrMagnitude() == 0.f) return 0.f;
  return Vector3::Angle(a, b);
}

void Show(GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

void ShowWind(bool shown) {
  if (Manager* m = Manager::Inst())
    if (m->windFX) m->windFX->gameObject()->SetActive(shown);
}

}  // namespace

void PlayerRobot::Reflect(Reflector<PlayerRobot>& r) {
  r.Field("cont", &PlayerRobot::cont)
      .Field("isDummy", &PlayerRobot::isDummy)
      .Field("LaserSocket", &PlayerRobot::LaserSocket)
      .Field("LeftArmSocket", &PlayerRobot::LeftArmSocket)
      .Field("RightArmSocket", &PlayerRobot::RightArmSocket)
      .Field("LeftGun", &PlayerRobot::LeftGun)
      .Field("RightGun", &PlayerRobot::RightGun)
      .Field("laser", &PlayerRobot::laser)
      .Field("targetLayers", &PlayerRobot::targetLayers)
      .Field("HoverBoard", &PlayerRobot::HoverBoard)
      .Method("Toggle_Skate", &PlayerRobot::Toggle_Skate);
}

void PlayerRobot::Finish() {
  Player::Finish();
  HUD* hud = HUD::Inst();
  // Only the bar's range is set here; its value is written by the IK pass.
  if (hud && hud->StaminaBar && cont) hud->StaminaBar->maxValue(cont->maxStamina);
  if (Manager* m = Manager::Inst()) Show(m->Interactables, true);
}

void PlayerRobot::Deactivate(Action callback) {
  Player::Deactivate(std::move(callback));
  if (anim) anim->SetBool("SkateBoard", false);
  HUD* hud = HUD::Inst();
  if (hud && hud->StaminaBar) hud->StaminaBar->gameObject()->SetActive(false);
}

void PlayerRobot::Start() {
  Player::Start();
  if (cont && !isDummy) FitParts();
}

void PlayerRobot::FitParts() {
  const Core* core = Core::Inst();
  if (!core) return;
  WearFittedParts(transform(), core->robots);
  ApplyFitted(*this, Fitted(core->robots));
}

void PlayerRobot::Update() {
  if (Manager::Inst() && cont) ShowWind(cont->sprinting());
}

void PlayerRobot::OnDisable() {
  if (Manager* m = Manager::Inst()) {
    // Update no longer runs once the robot is disabled, so wind left on by a sprint has to be
    // stopped here.
    ShowWind(false);
    Show(m->Interactables, false);
  }
}

void PlayerRobot::Superpower(Power::Type power) {
  Player::Superpower(power);
  if (anim) anim->SetTrigger(Power::Name(power));
}

void PlayerRobot::Toggle_Skate() {
  // This is the state before the toggle. If the board is out, the exit clip plays, the board is
  // hidden, and the powers, interactables and transformations come back; otherwise the reverse
  // happens.
  const bool on = HoverBoard && HoverBoard->activeSelf();
  if (anim) {
    anim->SetBool("SkateBoard", !on);
    anim->Play(on ? "Skate_Exit" : "Skate_Enter");
  }
  if (RobotControls* pad = RobotControls::Inst()) Show(pad->Powers, on);
  Show(HoverBoard, !on);
  if (Manager* m = Manager::Inst()) Show(m->Interactables, on);
  if (Associations* a = associations())
    if (a->ui) Show(a->ui->transformations, on);
}

void PlayerRobot::OnAnimatorIK(int) {
  if (!cont) return;
  Transform* self = transform();

  // Without a main camera the wanted point is the current one, so the aim stays still.
  Vector3 aim = target;
  if (Camera* cam = Camera::main()) {
    const Vector3 origin = cam->transform()->position();
    const Vector3 dir = cam->transform()->forward();
    // The wide cast helps the aim onto something that can be hurt; anything else (the road a
    // downward look grazes long before the enemy under the cross) is aimed at only where the
    // centre of the view meets it.
    RaycastHit hit;
    bool found = Physics::SphereCast(origin, 3.f, dir, hit, 100.f, targetLayers) && hit.collider &&
                 hit.collider->GetComponentInParent<DamageManager>();
    if (!found) found = Physics::Raycast(origin, dir, hit, 100.f, targetLayers);
    // If both casts miss, the aim goes to a point 100 units along the view.
    aim = found ? hit.point : origin + dir * 100.f;
  }
  // The aim covers at most 50 units per second, which is 1 unit in a step of 0.02 s, so it trails
  // a quick turn of the camera.
  target = Vector3::MoveTowards(target, aim, 50.f * Time::fixedDeltaTime());

  // Not within the 45-degree cone behind the robot.
  const bool mayShoot = Vector3::Distance(target, self->position()) > 0.5f &&
                        AngleBetween(self->forward(), self->position() - target) > 45.f;
  bool front = false, left = false, right = false;
  const Vector3 toTarget = target - self->position();
  const bool gunsPressed = Input::GetAxis("n") != 0.f;
  const bool laserPressed = Input::GetAxis("m") != 0.f;
  if (mayShoot && gunsPressed) {
    // For a level target 30 degrees to the right, front is true and both guns fire. At 60 degrees
    // it is 30 from the right axis, so only the right gun fires.
    front = AngleBetween(self->forward(), toTarget) < 40.f;
    left = AngleBetween(-self->right(), toTarget) < 50.f;
    right = AngleBetween(self->right(), toTarget) < 50.f;
  }
  // With nothing to aim at in a gun's cone (open ground, a target behind), a pressed button
  // still fires straight ahead: the player always sees a shot.
  const Vector3 ahead = self->position() + self->forward() * 30.f + Vector3::up() * 1.3f;
  Vector3 gunTarget = target;
  // This also covers a press while mayShoot is false, as the three flags then keep their initial
  // false.
  if (gunsPressed && !front && !left && !right) {
    front = true;
    gunTarget = ahead;
  }
  // Shoot is called on each pass, pressed or not, so the weapons are also told when the button is
  // released.
  if (laser) laser->Shoot(laserPressed, mayShoot ? target : ahead);
  if (LeftGun) LeftGun->Shoot(anim, front || left, gunTarget);
  if (RightGun) RightGun->Shoot(anim, front || right, gunTarget);
  HUD* hud = HUD::Inst();
  if (hud && hud->StaminaBar) hud->StaminaBar->value(cont->currentStamina);
}

}  // namespace sc
