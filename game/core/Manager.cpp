/*
 * Gives the gameplay scene one shared access point, turns on the object of the selected game mode
 * at start, and forwards parameterless scene actions to the player controller or the loading
 * screen. Awake publishes the instance that Inst() returns, and Reflect exposes both the scene
 * references and the actions by name.
 */
#include "game/core/Manager.h"

#include "engine/math/Math.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "game/core/Loading.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/ShapeID.h"

namespace sc {
namespace {

Ref<Manager>& InstRef() {
  static Ref<Manager> inst;
  return inst;
}

void TransformInPlace(ShapeID shape) {
  if (PlayerController* player = PlayerController::Inst())
    player->TransformTo(shape, Vector3::zero(), Vector3::zero());
}

}  // namespace

void Manager::Reflect(Reflector<Manager>& r) {
  r.Field("TransformationCam", &Manager::TransformationCam)
      .Field("windFX", &Manager::windFX)
      .Field("Interactables", &Manager::Interactables)
      .Field("cam", &Manager::cam)
      .Field("modes", &Manager::modes);
  r.Field("associations", &Manager::associations);
  // Scene events find the actions by these strings, so a renamed string no longer matches scenes
  // that use the old one.
  r.Method("TransformToRobot", &Manager::TransformToRobot)
      .Method("TransformToCar", &Manager::TransformToCar)
      .Method("TransformToDino", &Manager::TransformToDino)
      .Method("TransformToTruck", &Manager::TransformToTruck)
      .Method("TransformToVantrel", &Manager::TransformToVantrel)
      .Method("Home", &Manager::Home);
}

Manager* Manager::Inst() { return InstRef().get(); }

void Manager::Awake() { InstRef() = this; }

void Manager::Start() {
  // Empty entries are skipped and the search stops at the first match, so a second mode with the
  // same id stays inactive. Without a match no mode is activated.
  for (const Ref<Mode>& mode : modes) {
    if (mode && mode->id() == Mode::current) {
      mode->gameObject()->SetActive(true);
      return;
    }
  }
}

void Manager::TransformToRobot() { TransformInPlace(ShapeID::Robot); }
void Manager::TransformToCar() { TransformInPlace(ShapeID::Car); }
void Manager::TransformToDino() { TransformInPlace(ShapeID::Dino); }
void Manager::TransformToTruck() { TransformInPlace(ShapeID::Truck); }
void Manager::TransformToVantrel() { TransformInPlace(ShapeID::Fly); }

void Manager::Home() { Loading::Load(SceneID::MainMenu, 2.5f, AdFormat::NONE); }

}  // namespace sc
