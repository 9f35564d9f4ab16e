/*
 * Builds the whole scene in the PlayerScene constructor and hands out plain pointers through which
 * tests act and check. Manager, menu and controller root are each put together while inactive and
 * switched on once wired, because components wake on activation and must then find their fields
 * filled. The controller's root comes last, when the manager, HUD and mode already exist. The
 * struct frees nothing; its objects live in the engine's scene.
 */
#pragma once
// A gameplay scene in miniature for the player's tests: scene manager with the transformation
// camera and one association (rig + pad) per shape, HUD, menu with the gameplay screen, a mode
// that counts failures, and a player controller with a robot, a car and (optionally) a flyer.
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/character/ThirdPersonCamera.h"
#include "engine/packages/vehicles/RaceCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Slider.h"
#include "game/core/Manager.h"
#include "game/core/Menu.h"
#include "game/modes/Mode.h"
#include "game/shapes/CarControls.h"
#include "game/shapes/FlyControls.h"
#include "game/shapes/Gameplay.h"
#include "game/shapes/HelicopterCamera.h"
#include "game/shapes/PlayerCar.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerFly.h"
#include "game/shapes/PlayerRobot.h"
#include "game/shapes/RobotControls.h"
#include "game/ui/HUD.h"

namespace sc::test {

// Does not call the base method, so a failure is counted and has no other effect.
class CountingMode : public Mode {
  SC_OBJECT(CountingMode, Mode)
  void Failed() override { ++failed; }
  int failed = 0;
};

struct PlayerScene {
  Manager* manager = nullptr;
  HUD* hud = nullptr;
  CountingMode* mode = nullptr;
  Controls* robotPad = nullptr;
  Controls* carPad = nullptr;
  Controls* flyPad = nullptr;
  GameObject* robotRig = nullptr;
  GameObject* carRig = nullptr;
  GameObject* flyRig = nullptr;
  PlayerController* controller = nullptr;
  PlayerRobot* robot = nullptr;
  PlayerCar* car = nullptr;
  // Stays null when the scene is built without a flyer, whereas flyRig and flyPad are set in both
  // cases.
  PlayerFly* fly = nullptr;

  // Deactivates the object before adding the component, so the component does not wake until
  // something shows it. With the two steps swapped it would wake here, half wired.
  template <class T>
  static T* Hidden(const char* name, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(false);
    return go->AddComponent<T>();
  }

  // Reset runs last, when Health and CameraConfig are already on the object for it to find.
  template <class Body>
  static Body* Setup(Body* body, float distance, float height, float angle) {
    GameObject* go = body->gameObject();
    // The body's own flag is cleared as well as the root's, so activating the root at the end
    // leaves every body hidden until a switch shows it.
    go->SetActive(false);
    // A body that already carries a Health keeps it, so there is never a second one.
    if (!go->template GetComponent<Health>()) go->template AddComponent<Health>();
    auto* conf = go->template AddComponent<CameraConfig>();
    conf->distance = distance;
    conf->height = height;
    conf->angle = angle;
    body->Reset();
    return body;
  }

  explicit PlayerScene(bool withFlyer) {
    GameObject::Create("Main Camera")->AddComponent<Camera>();

    GameObject* managerGo = GameObject::Create("Manager");
    managerGo->SetActive(false);
    manager = managerGo->AddComponent<Manager>();
    manager->TransformationCam = Hidden<VirtualCamera>("TransformationCam");

    // Rigs are hidden after their component is added, the reverse of Hidden, so their cameras wake
    // here and not at the first switch.
    robotRig = GameObject::Create("RobotRig");
    robotRig->AddComponent<ThirdPersonCamera>();
    robotRig->SetActive(false);
    carRig = GameObject::Create("CarRig");
    carRig->AddComponent<RaceCamera>();
    carRig->SetActive(false);
    flyRig = GameObject::Create("FlyRig");
    auto* heliCam = flyRig->AddComponent<HelicopterCamera>();
    heliCam->cam = GameObject::Create("FlyCam", flyRig->transform())->AddComponent<VirtualCamera>();
    flyRig->SetActive(false);

    GameObject* menuGo = GameObject::Create("Menu");
    menuGo->SetActive(false);
    auto* menu = menuGo->AddComponent<Menu>();
    auto* gameplay = Hidden<Gameplay>("Gameplay");
    // Registered while the menu is still inactive, so the panel is in the list when the menu
    // wakes.
    menu->panels.emplace_back(gameplay);
    robotPad = Hidden<RobotControls>("RobotPad", gameplay->transform());
    carPad = Hidden<CarControls>("CarPad", gameplay->transform());
    flyPad = Hidden<FlyControls>("FlyPad", gameplay->transform());
    robotPad->transformations = GameObject::Create("Transformations", robotPad->transform());
    menuGo->SetActive(true);

    // The Fly row is present even without a flyer, which leaves the body as the only missing piece
    // in the fallback test.
    manager->associations = {{ShapeID::Robot, robotRig, robotPad},
                             {ShapeID::Car, carRig, carPad},
                             {ShapeID::Fly, flyRig, flyPad}};
    managerGo->SetActive(true);

    GameObject* hudGo = GameObject::Create("HUD");
    hud = hudGo->AddComponent<HUD>();
    hud->HealthBar = GameObject::Create("HealthBar", hudGo->transform())->AddComponent<Slider>();
    // Differs from the robot's 300, so a bar that reads 300 shows that start-up has set it.
    hud->HealthBar->maxValue(1000.f);
    hud->StaminaBar = GameObject::Create("StaminaBar", hudGo->transform())->AddComponent<Slider>();
    hud->StaminaBar->maxValue(1000.f);
    hud->fadePanel = GameObject::Create("Fade", hudGo->transform());
    hud->fadePanel->SetActive(false);

    mode = GameObject::Create("Mode")->AddComponent<CountingMode>();

    GameObject* root = GameObject::Create("PlayerController");
    root->SetActive(false);
    controller = root->AddComponent<PlayerController>();
    // Each body gets its own three camera values, so a config that reached the wrong rig would be
    // noticed.
    robot = Setup(GameObject::Create("Robot", root->transform())->AddComponent<PlayerRobot>(), 4.f,
                  2.f, 10.f);
    // Must come before the root is activated, because start-up takes the full health from the
    // robot.
    robot->hc->maxHealth = 300;
    VehicleController* vc = PackagePrefabs::CreateCar("Car", Vector3::zero(),
                                                      Quaternion::identity(), root->transform());
    // PlayerCar joins the object that CreateCar made, so that body and vehicle share one
    // transform.
    car = Setup(vc->gameObject()->AddComponent<PlayerCar>(), 7.f, 3.f, 12.f);
    car->car = vc;
    if (withFlyer)
      fly = Setup(GameObject::Create("Fly", root->transform())->AddComponent<PlayerFly>(), 20.f,
                  8.f, 25.f);
    // The bodies are not passed to the controller here, so Reset has to run once they are all in
    // place below the root.
    controller->Reset();
    root->SetActive(true);
  }
};

}  // namespace sc::test
