#include "content/ui/MenuShowroom.h"

#include <memory>
#include <string>
#include <string_view>

#include "content/city/MeshBuilder.h"
#include "content/templates/PackLooks.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Model.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Core.h"
#include "game/customisation/Preview.h"
#include "game/customisation/RobotFit.h"

namespace sc::content {
namespace {

// A model's node tree under `parent`, standing in its idle clip when it has one (a robot in
// its bind pose stands with its arms out). Null, with the load error logged, without the file.
Transform* Place(Transform* parent, const char* path, Vector3 at, float heading, float scale) {
  ModelPtr model = Models::Load(path);
  if (!model) return nullptr;
  // Named after the model's file ("flyer"), so that Transform::Find reaches it by name.
  const std::string_view file =
      std::string_view(path).substr(std::string_view(path).rfind('/') + 1);
  GameObject* holder = GameObject::Create(std::string(file), parent);
  holder->transform()->localPosition(at);
  holder->transform()->localRotation(Quaternion::Euler(0, heading, 0));
  Transform* look = model->Instantiate(holder->transform())->transform();
  look->localScale(Vector3::one() * scale);
  if (AnimationClipPtr idle = model->FindClip("Idle")) {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddClipState("Idle", idle).loop = true;
    auto* anim = holder->AddComponent<Animator>();
    anim->controller = ctl;
    anim->avatarRoot = look;
  }
  return look;
}

// A low round plinth of `radius` metres with a bevelled lip, and a thin glowing band round its
// side (its ends lie inside the plinth).
void Pedestal(Transform* parent, float radius) {
  city::MeshBuilder b(2);
  const float r = radius;
  b.Lathe(0, Vector3(0, -0.45f, 0), {{r - 0.3f, 0.f}, {r, 0.3f}, {r - 0.1f, 0.45f}}, 48,
          Color::white());
  b.Lathe(1, Vector3(0, -0.2f, 0), {{r - 0.01f, 0.f}, {r - 0.01f, 0.05f}}, 48, Color::white());
  GameObject* go = GameObject::Create("Pedestal", parent);
  go->AddComponent<MeshFilter>()->mesh = b.Finish("Pedestal");
  auto* renderer = go->AddComponent<MeshRenderer>();
  auto top = std::make_shared<Material>("Showroom.Plinth", Color(0.22f, 0.26f, 0.36f, 1.f));
  top->smoothness = 0.3f;
  auto ring = std::make_shared<Material>("Showroom.Ring", Color(1.f, 0.62f, 0.1f, 1.f));
  ring->emissionColor = Color(1.f, 0.55f, 0.1f, 1.f);
  renderer->sharedMaterials = {top, ring};
  renderer->castShadows = false;
}

void Lights(Transform* parent) {
  GameObject* key = GameObject::Create("ShowroomKey", parent);
  key->transform()->rotation(Quaternion::Euler(38, 28, 0));
  auto* light = key->AddComponent<Light>();
  light->intensity = 1.15f;
  light->color = Color(1.f, 0.96f, 0.9f, 1.f);
  light->shadows = LightShadows::None;
}

// The display robot in the fitted parts (the catalogue's robot models share one skeleton).
Transform* DisplayRobot(Transform* parent, Vector3 at, float heading, float scale) {
  Transform* robot = Place(parent, "Models/robot", at, heading, scale);
  if (robot)
    if (const Core* core = Core::Inst()) WearFittedParts(robot, core->robots);
  return robot;
}

GameObject* PackDisplay(Transform* parent, int pack) {
  const PackLook& look = PackLookOf(pack);
  GameObject* display = GameObject::Create("PackDisplay" + std::to_string(pack), parent);
  Transform* t = display->transform();
  const float s = look.scale;
  // Bigger bodies stand further apart.
  if (Transform* robot = DisplayRobot(t, Vector3(0, 0, -0.9f) * s, 180.f, s))
    ApplyFinish(robot, look.finish, true);
  const auto dressed = [&](const char* path, Vector3 at, float heading) {
    if (Transform* m = Place(t, path, at * s, heading, s)) ApplyFinish(m, look.finish);
  };
  dressed(look.carModel, Vector3(-2.7f, 0, 0.2f), 140.f);
  dressed(look.truckModel, Vector3(2.8f, 0, 0.7f), 215.f);
  dressed("Models/dino", Vector3(-1.1f, 0, 2.6f), 165.f);
  // The flyer hovers at one height whatever its size, clear of the screen's captions.
  if (look.flyer) dressed("Models/flyer", Vector3(1.4f, 1.7f / s, 2.9f), 200.f);
  display->SetActive(false);
  return display;
}

}  // namespace

Showroom BuildShowroom() {
  Showroom room;
  room.stage = GameObject::Create("Showroom");
  Transform* stage = room.stage->transform();
  Lights(stage);

  // The assembly view: the robot alone, framed between the part buttons and the rating bars.
  GameObject* robotView = GameObject::Create("AssemblyRobot", stage);
  // Each view brings its own plinth, so that nothing of the showroom shows through the menu's
  // translucent background on the other screens.
  Pedestal(robotView->transform(), 1.8f);
  auto* robotCam = robotView->AddComponent<PreviewCamera>();
  robotCam->position = Vector3(0, 1.4f, -7.9f);
  robotCam->angles = Vector3(5, 0, 0);
  robotCam->fieldOfView = 40.f;
  GameObject* robotTurn = GameObject::Create("Turntable", robotView->transform());
  DisplayRobot(robotTurn->transform(), Vector3::zero(), 180.f, 1.f);
  room.robot = robotView->transform();
  room.robotTurntable = robotTurn->transform();
  robotView->SetActive(false);

  // The pack view: every body of the viewed pack on the turntable.
  room.packsEnv = GameObject::Create("PackShowroom", stage);
  Pedestal(room.packsEnv->transform(), 4.6f);
  auto* packCam = room.packsEnv->AddComponent<PreviewCamera>();
  packCam->position = Vector3(0, 4.3f, -11.8f);
  packCam->angles = Vector3(13, 0, 0);
  packCam->fieldOfView = 40.f;
  GameObject* packTurn = GameObject::Create("Turntable", room.packsEnv->transform());
  room.packTurntable = packTurn->transform();
  for (int pack = 0; pack < static_cast<int>(PackLooks().size()); ++pack)
    room.packDisplays.push_back(PackDisplay(packTurn->transform(), pack));
  room.packsEnv->SetActive(false);
  return room;
}

}  // namespace sc::content
