#include "game/combat/CameraShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"

namespace sc {
namespace {

Ref<CameraShake>& InstRef() {
  static Ref<CameraShake> inst;
  return inst;
}

}  // namespace

CameraShake* CameraShake::Inst() { return InstRef().get(); }

void CameraShake::Awake() { InstRef() = this; }

void CameraShake::Shake(float duration) {
  CameraShake* inst = Inst();
  if (!inst) return;
  inst->enabled(true);
  Camera* main = Camera::main();
  CameraBrain* brain = main ? main->GetComponent<CameraBrain>() : nullptr;
  VirtualCamera* live = brain ? brain->ActiveVirtualCamera() : nullptr;
  if (!live) return;
  inst->StartCoroutine(inst->Process(duration, Ref<Transform>(live->transform())));
}

Routine CameraShake::Process(float duration, Ref<Transform> cam) {
  if (!cam) co_return;
  const Vector3 rest = cam->localPosition();
  while (duration > 0.f) {
    if (!cam) co_return;
    cam->localPosition(rest + Random::insideUnitSphere() * shakeAmount);
    duration -= (1.f / frequency) * decreaseFactor;
    co_await WaitForSeconds{1.0 / frequency};
  }
  if (cam) cam->localPosition(rest);
  enabled(false);
}

}  // namespace sc
