// The "Shapes" scene: ground, a ring of box buildings, target crates, the player's controller
// switched to the robot at the spawn point, and a touch UI: one button per shape (calling the
// scene manager's transform actions), a joystick, a camera pad, FIRE1/FIRE2 for the car, truck,
// dinosaur and flyer, GUNS/LASER ("n"/"m") for the robot and CLIMB/DESCEND for the flyer.
#include "content/demo/ShapesScene.h"

#include <string>

#include "content/demo/DemoParts.h"
#include "content/demo/PlayerLooks.h"
#include "content/templates/PlayerTemplates.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TrackPad.h"
#include "game/combat/DamageManager.h"
#include "game/core/Manager.h"
#include "game/shapes/HelicopterController.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerFly.h"

namespace sc::content {
namespace {

using demo::CubeMesh;
using demo::MakeMaterial;
using demo::MakeShape;

// Axis names shared by the touch buttons, which drive them, and ShapesPad, which reads them; both
// sides have to use the same constants.
constexpr const char* kClimbAxis = "Climb";
constexpr const char* kDescendAxis = "Descend";
const Vector3 kSpawn{0, 0.1f, -6};
// Layer slot that receives the name "Player" when no layer has it yet; an existing "Player" layer
// keeps its own number.
constexpr int kPlayerLayer = 8;

// Shows the button groups of the shape in use, holds the flyer's climb and descend switches
// while their buttons are pressed, and names the shape and what its fire buttons do.
class ShapesPad : public Behaviour {
  SC_OBJECT(ShapesPad, Behaviour)

 public:
  // The three groups are switched as wholes. Robot and fire buttons exclude each other, while the
  // fly buttons appear together with the fire buttons.
  Ref<GameObject> robotButtons;
  Ref<GameObject> fireButtons;
  Ref<GameObject> flyButtons;
  Ref<Text> status;

  ShapesPad() { UseHooks(kUpdate); }

  static void Reflect(Reflector<ShapesPad>& r) {
    r.Field("robotButtons", &ShapesPad::robotButtons)
        .Field("fireButtons", &ShapesPad::fireButtons)
        .Field("flyButtons", &ShapesPad::flyButtons)
        .Field("status", &ShapesPad::status);
  }

  // The climb and descend axes are read before their buttons first wake.
  void Awake() override {
    // The fly group is built inactive, so its buttons have not woken when Update first asks for
    // these axes; registering them here makes them known from the start.
    Input::RegisterAxis(kClimbAxis);
    Input::RegisterAxis(kDescendAxis);
  }

  // Polls the active body each frame instead of listening for a switch, so the buttons follow a
  // change of shape whatever caused it.
  void Update() override {
    Player* body = PlayerController::active();
    // No body, or one whose object is inactive, counts as None; that hides all three groups and
    // leaves the flyer's buttons unavailable until a shape is in use.
    const ShapeID shape =
        body && body->gameObject()->activeInHierarchy() ? body->shape() : ShapeID::None;
    Show(robotButtons, shape == ShapeID::Robot);
    Show(fireButtons, shape != ShapeID::Robot && shape != ShapeID::None);
    Show(flyButtons, shape == ShapeID::Fly);
    // The cast yields null for a missing body or another shape, so just a flyer with a helicopter
    // gets here. Both switches are written every frame, which is what turns them off again when a
    // button is released.
    if (auto* fly = dynamic_cast<PlayerFly*>(body); fly && fly->heli) {
      fly->heli->Up = Input::GetAxis(kClimbAxis) != 0.f;
      fly->heli->Down = Input::GetAxis(kDescendAxis) != 0.f;
    }
    // The text is rewritten only when the shape changes. Since shown_ starts as None, nothing is
    // written until the first real shape arrives.
    if (status && shape != shown_) {
      shown_ = shape;
      status->text(Describe(shape));
    }
  }

 private:
  // Skips groups already in the wanted state, so the per-frame calls from Update cost no repeated
  // activation; an unset reference is ignored.
  static void Show(const Ref<GameObject>& group, bool shown) {
    if (group && group->activeSelf() != shown) group->SetActive(shown);
  }

  static std::string Describe(ShapeID shape) {
    switch (shape) {
      case ShapeID::Robot:
        return "ROBOT  GUNS: arm guns  LASER: shoulder laser";
      case ShapeID::Car:
        return "CAR  FIRE1: side guns  FIRE2: cannon";
      case ShapeID::Truck:
        return "TRUCK  FIRE1: side guns  FIRE2: cannon";
      case ShapeID::Dino:
        return "DINO  FIRE1: jaw gun  FIRE2: claw guns";
      case ShapeID::Fly:
        return "FLYER  FIRE1: wing guns  FIRE2: belly gun";
      default:
        return "";
    }
  }

  ShapeID shown_ = ShapeID::None;
};

// Makes the first switch once the scene is live, as a level's mode does: the controller only
// knows itself as the player's once its object has woken.
class ShapesLevel : public Behaviour {
  SC_OBJECT(ShapesLevel, Behaviour)

 public:
  Ref<PlayerController> player;
  Vector3 spawn;

  static void Reflect(Reflector<ShapesLevel>& r) {
    r.Field("player", &ShapesLevel::player).Field("spawn", &ShapesLevel::spawn);
  }

  // Does nothing if the controller is gone by the first frame.
  void Start() override {
    if (player) player->TransformTo(ShapeID::Robot, spawn, Vector3::zero());
  }
};

void BuildWorld() {
  // Render settings are global, so whatever an earlier scene left is cleared before this scene's
  // values go in.
  RenderSettings::Reset();
  RenderSettings::ambientLight(Color(0.45f, 0.47f, 0.52f));
  RenderSettings::skyboxTop(Color(0.22f, 0.45f, 0.85f));
  RenderSettings::skyboxHorizon(Color(0.8f, 0.87f, 0.95f));
  RenderSettings::skyboxBottom(Color(0.36f, 0.35f, 0.33f));
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->rotation(Quaternion::Euler(50, -35, 0));
  auto* light = sun->AddComponent<Light>();
  light->intensity = 1.05f;
  RenderSettings::sun(light);

  // Centred at -0.5 with a thickness of 1, so the walking surface is y = 0. The road's top lies
  // 0.01 above it, which keeps the two faces from flickering into each other.
  MakeShape("Ground", CubeMesh(), MakeMaterial("Ground", Color(0.35f, 0.45f, 0.32f)),
            Vector3{0, -0.5f, 0}, Vector3{300, 1, 300}, nullptr, true);
  MakeShape("Road", CubeMesh(), MakeMaterial("Asphalt", Color(0.24f, 0.25f, 0.27f)),
            Vector3{0, 0.005f, 0}, Vector3{10, 0.01f, 160}, nullptr, false);

  const Color palette[] = {{0.78f, 0.74f, 0.68f}, {0.6f, 0.66f, 0.74f}, {0.55f, 0.5f, 0.48f}};
  GameObject* city = GameObject::Create("City");
  // Runs on across both sides, 0 to 9, so that heights and wall colours vary without random
  // numbers and the city is the same each time.
  int n = 0;
  for (int side : {-1, 1}) {
    for (int row = 0; row < 5; ++row, ++n) {
      // The factor 7 modulo 5 shuffles the steps: n = 0 to 4 gives 8, 18, 28, 13 and 23 m. The
      // pattern repeats from n = 5, so buildings facing each other are equally tall, though their
      // colours differ because the palette cycles by 3.
      const float h = 8.f + static_cast<float>((n * 7) % 5) * 5.f;
      MakeShape("Building", CubeMesh(), MakeMaterial("Wall", palette[n % 3]),
                Vector3{side * 16.f, h / 2, -30.f + row * 18.f}, Vector3{12, h, 12},
                city->transform(), true);
    }
  }

  // Target crates down the road ahead of the spawn point; each dies after enough hits.
  auto wood = MakeMaterial("Crate", Color(0.85f, 0.6f, 0.25f));
  GameObject* crates = GameObject::Create("Crates");
  for (int i = 0; i < 8; ++i) {
    // Two layers of four: i / 4 is an integer division giving the layer, i % 4 the column. Crate 5
    // lands at x = -1.1, y = 1.8, z = 12.1, directly on crate 1, whose top is at 1.2. Odd columns
    // stand 0.1 further back.
    const Vector3 at{(i % 4 - 1.5f) * 2.2f, 0.6f + (i / 4) * 1.2f, 12.f + (i % 2) * 0.1f};
    GameObject* crate = MakeShape("Crate", CubeMesh(), wood, at, Vector3{1.2f, 1.2f, 1.2f},
                                  crates->transform(), true);
    crate->AddComponent<Rigidbody>()->mass(30);
    crate->AddComponent<DamageManager>()->HP = 80.f;
  }
}

// A UI object pinned at a corner of its parent (anchor 0/1 per axis), centre offset by `at`.
GameObject* UiAt(const char* name, Transform* parent, Vector2 anchor, Vector2 at, Vector2 size) {
  GameObject* obj = GameObject::Create(name, parent);
  // The last argument puts the pivot at the object's centre. With anchor (0, 1), an offset of (90,
  // -50) places the centre 90 right of the left edge and 50 below the top.
  obj->AddComponent<RectTransform>()->SetAnchored(anchor, at, size, Vector2{0.5f, 0.5f});
  return obj;
}

// Fills its parent, so buttons inside can still be anchored to the corners of the whole canvas
// while one SetActive call shows or hides them together.
GameObject* Group(const char* name, Transform* parent) {
  GameObject* obj = GameObject::Create(name, parent);
  obj->AddComponent<RectTransform>()->SetStretched();
  return obj;
}

// Returns the image so that the caller can make it a button's target graphic or stop it from
// catching touches.
Image* Paint(GameObject* obj, Color c, const char* shape) {
  auto* image = obj->AddComponent<Image>();
  image->color(c);
  image->sprite(Sprite::Shape(shape));
  return image;
}

Text* Caption(GameObject* obj, const std::string& text, int size, TextAnchor align) {
  GameObject* label = GameObject::Create("Caption", obj->transform());
  label->AddComponent<RectTransform>()->SetStretched();
  auto* t = label->AddComponent<Text>();
  t->text(text);
  t->fontSize(size);
  t->alignment(align);
  t->color(Color::white());
  // The label covers the whole button; if it caught touches, they would land on the text instead
  // of on the control below.
  t->raycastTarget(false);
  return t;
}

void AddTouchButton(Transform* group, const char* name, const char* axis, const char* caption,
                    Vector2 at, float size, Color color) {
  // Anchored to the bottom right corner, so offsets need a negative x to stay on screen: -130 at
  // the 1280 reference width is x = 1150.
  GameObject* b = UiAt(name, group, Vector2{1, 0}, at, Vector2{size, size});
  Paint(b, color, "circle");
  b->AddComponent<TouchButton>()->axisName = axis;
  Caption(b, caption, 20, TextAnchor::MiddleCenter);
}

void BuildUi(Manager* manager) {
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Canvas>()->referenceResolution = Vector2{1280, 720};
  Transform* root = canvasObject->transform();

  // Added before the other controls, so that they come later among the siblings and lie over the
  // pad. 640 is half the reference width, leaving the other half to the joystick.
  GameObject* pad = GameObject::Create("CameraPad", root);
  pad->AddComponent<RectTransform>()->SetStretched(640, 0, 0, 0);
  // Fully transparent, yet needed: the image gives the pad an area that touches can hit.
  Paint(pad, Color(0, 0, 0, 0), "rounded");
  pad->AddComponent<TrackPad>()->sensitivity = 0.05f;

  // The actions are names of Manager methods, bound as strings below, so the compiler will not
  // notice a misspelt or renamed one.
  struct ShapeButton {
    const char* name;
    const char* caption;
    const char* action;
  } shapes[] = {{"btn_Robot", "ROBOT", "TransformToRobot"},
                {"btn_Car", "CAR", "TransformToCar"},
                {"btn_Truck", "TRUCK", "TransformToTruck"},
                {"btn_Dino", "DINO", "TransformToDino"},
                {"btn_Fly", "FLY", "TransformToVantrel"}};
  // Centre of the next button. Steps of 155 for buttons 140 wide leave gaps of 15; the five
  // centres run from 90 to 710.
  float x = 90;
  for (const ShapeButton& s : shapes) {
    GameObject* b = UiAt(s.name, root, Vector2{0, 1}, Vector2{x, -50}, Vector2{140, 64});
    auto* button = b->AddComponent<Button>();
    button->targetGraphic(Paint(b, Color(0.12f, 0.14f, 0.2f, 0.85f), "rounded"));
    button->onClick.AddPersistentListener(manager, s.action);
    Caption(b, s.caption, 24, TextAnchor::MiddleCenter);
    x += 155;
  }

  GameObject* statusObject =
      UiAt("txt_Shape", root, Vector2{1, 1}, Vector2{-300, -50}, Vector2{560, 40});
  auto* status = statusObject->AddComponent<Text>();
  status->fontSize(22);
  status->alignment(TextAnchor::MiddleRight);
  status->color(Color(1, 0.92f, 0.6f, 1));
  // At the reference width the text box spans x = 700 to 1260 and overlaps the FLY button, which
  // ends at 780, so it must let touches through.
  status->raycastTarget(false);

  GameObject* stick = UiAt("Joystick", root, Vector2{0, 0}, Vector2{170, 170}, Vector2{240, 240});
  Paint(stick, Color(1, 1, 1, 0.35f), "ring");
  GameObject* knob = GameObject::Create("Knob", stick->transform());
  auto* knobRect = knob->AddComponent<RectTransform>();
  knobRect->SetAnchored(Vector2{0.5f, 0.5f}, Vector2{0, 0}, Vector2{96, 96});
  // The knob lies over the stick, whose Joystick has to receive the touch, so the knob does not
  // catch any.
  Paint(knob, Color(1, 1, 1, 0.55f), "circle")->raycastTarget(false);
  auto* joystick = stick->AddComponent<Joystick>();
  joystick->radius = 100;
  joystick->knob = knobRect;

  const Color red(0.95f, 0.3f, 0.25f, 0.75f), blue(0.25f, 0.6f, 0.95f, 0.75f),
      green(0.3f, 0.8f, 0.45f, 0.75f);
  GameObject* fire = Group("FireButtons", root);
  AddTouchButton(fire->transform(), "btn_Fire1", "Fire1", "FIRE1", Vector2{-130, 150}, 140, red);
  AddTouchButton(fire->transform(), "btn_Fire2", "Fire2", "FIRE2", Vector2{-290, 110}, 110, blue);
  // Uses the same two places as the fire group, which works because Update never shows both.
  GameObject* robot = Group("RobotButtons", root);
  AddTouchButton(robot->transform(), "btn_Guns", "n", "GUNS", Vector2{-130, 150}, 140, red);
  AddTouchButton(robot->transform(), "btn_Laser", "m", "LASER", Vector2{-290, 110}, 110, blue);
  GameObject* fly = Group("FlyButtons", root);
  // These sit above the fire buttons because a flyer shows both groups: DESCEND starts at 250, and
  // FIRE1 ends at 220.
  AddTouchButton(fly->transform(), "btn_Climb", kClimbAxis, "CLIMB", Vector2{-90, 420}, 100, green);
  AddTouchButton(fly->transform(), "btn_Descend", kDescendAxis, "DESCEND", Vector2{-90, 300}, 100,
                 green);
  // Hidden until ShapesPad first sees a shape that needs them; the robot group stays on, as the
  // level starts with the robot.
  fire->SetActive(false);
  fly->SetActive(false);

  // Lives on the canvas rather than in a group, because a group that hid itself would also stop
  // the Update that has to show it again.
  auto* shapesPad = canvasObject->AddComponent<ShapesPad>();
  shapesPad->robotButtons = robot;
  shapesPad->fireButtons = fire;
  shapesPad->flyButtons = fly;
  shapesPad->status = status;
}

void BuildShapes(Scene&) {
  BuildWorld();
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag("MainCamera");
  cameraObject->transform()->position(kSpawn + Vector3{0, 4, -8});
  cameraObject->AddComponent<Camera>();
  auto* brain = cameraObject->AddComponent<CameraBrain>();

  // The manager has to exist before the UI, whose shape buttons are bound to it, and before
  // DressPlayer, which looks up its robot rig.
  Manager* manager = BuildPlayerScene();
  manager->cam = brain;
  BuildUi(manager);

  GameObject* root = Instantiate(Resources::LoadTemplate("Player/Controllers/0"));
  auto* controller = root ? root->GetComponent<PlayerController>() : nullptr;
  // World and UI are already built at this point and stay; only the player and the level's first
  // switch are left out.
  if (!controller) return;  // the template's builder has logged why
  demo::DressPlayer(controller, manager);
  auto* level = GameObject::Create("Level")->AddComponent<ShapesLevel>();
  level->player = controller;
  level->spawn = kSpawn;
}

}  // namespace

void RegisterShapesScene() {
  // Guards just the one-time setup of layer name and looks; the scene itself is handed to the
  // scene manager on every call.
  static bool looks = false;
  if (!looks) {
    looks = true;
    // The player's bodies move to the "Player" layer when they take over, which the robot's
    // aim probe leaves out; name it where the project has not yet.
    if (LayerMask::NameToLayer("Player") < 0) LayerMask::SetLayerName(kPlayerLayer, "Player");
    demo::RegisterPlayerLooks();
  }
  SceneManager::AddToBuild(kShapesSceneName, &BuildShapes);
}

}  // namespace sc::content
