/*
 * Plays a timeline while the player's body is put away, and moves a staged camera around a target.
 * Show activates the object before starting Playback on it; Playback saves the body's shape and
 * pose, waits out the director's length, runs the callback and then restores the body. CameraDolly
 * works on its own, restarting its glide on each enable.
 */
#include "game/bosses/Cutscene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/combat/CameraShake.h"
#include "game/shapes/PlayerController.h"

namespace sc {

void Cutscene::Show(Action callback) {
  gameObject()->SetActive(true);
  StartCoroutine(Playback(std::move(callback)));
}

void Cutscene::ShakeCamera(float duration) { CameraShake::Shake(duration); }

Routine Cutscene::Playback(Action callback) {
  playing_ = true;
  co_await NextFrame{};
  // Stays None when there is no active body, and the restore at the end is then skipped.
  ShapeID shape = ShapeID::None;
  Vector3 position, angles;
  if (PlayerController* player = PlayerController::Inst()) {
    if (Player* body = PlayerController::active()) {
      shape = body->shape();
      position = body->transform()->position();
      angles = body->transform()->eulerAngles();
    }
    player->TransformTo(ShapeID::None, Vector3::zero(), Vector3::zero());
  }
  float length = 0.f;
  if (director) {
    director->Play();
    length = static_cast<float>(director->duration());
  }
  co_await WaitForSeconds{length};
  if (director) director->Stop();
  playing_ = false;
  if (callback) callback();
  if (PlayerController* player = PlayerController::Inst())
    if (shape != ShapeID::None) player->TransformTo(shape, position, angles);
  // Last: hiding the object ends this routine.
  gameObject()->SetActive(false);
}

void CameraDolly::OnEnable() { elapsed_ = 0.f; }

void CameraDolly::LateUpdate() {
  if (!target) return;
  elapsed_ += Time::deltaTime();
  // At 1.5 s of the default 3 s, k is 0.5 and the offset (0, 4.5, 11.5); a duration of 0 or less
  // puts the camera straight at `to`.
  const float k = duration > 0.f ? Mathf::SmoothStep(0.f, 1.f, elapsed_ / duration) : 1.f;
  const Vector3 offset = from + (to - from) * k;
  const Transform* t = target.get();
  transform()->position(t->position() + t->rotation() * offset);
  transform()->LookAt(t->position() + Vector3(0, lookHeight, 0));
}

}  // namespace sc
