#include "content/ui/GameplayScreen.h"

#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/packages/vehicles/MobileButtons.h"
#include "engine/packages/vehicles/PedalButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TrackPad.h"
#include "game/core/Manager.h"
#include "game/core/Menu.h"
#include "game/shapes/CarControls.h"
#include "game/shapes/DinoControls.h"
#include "game/shapes/FlyControls.h"
#include "game/shapes/Gameplay.h"
#include "game/shapes/HoldButton.h"
#include "game/shapes/NitroCustom.h"
#include "game/shapes/PlayerSuperPower.h"
#include "game/shapes/RobotControls.h"
#include "game/shapes/SafeArea.h"
#include "game/ui/EnemyMarkers.h"
#include "game/ui/HUD.h"
#include "game/ui/PadPlace.h"

namespace sc::content {
namespace {

using namespace skin;
using pad_layout::Spot;

Color WithAlpha(Color c, float a) { return Color(c.r, c.g, c.b, a); }

Vector2 Corner(const Spot& s) { return Vector2{s.cornerX, s.cornerY}; }
Vector2 Centre(const Spot& s) { return Vector2{s.x, s.y}; }

// A round button of the skin at `spot`, in `color` (the skin's round buttons are blue).
Button* Round(Transform* parent, const char* name, const char* label, const char* icon,
              const Spot& spot, Color color = Palette::Secondary) {
  Button* b = MakeButton(parent, name, label, icon, Corner(spot), Centre(spot),
                         Vector2{spot.size, spot.size}, ButtonStyle::Round);
  b->GetComponent<Image>()->color(color);
  return b;
}

// A round button that holds a touch-kit axis while pressed.
Button* AxisButton(Transform* parent, const char* name, const char* label, const char* icon,
                   const Spot& spot, const char* axis, Color color) {
  Button* b = Round(parent, name, label, icon, spot, color);
  b->gameObject()->AddComponent<TouchButton>()->axisName = axis;
  return b;
}

// Calls target.method(true) on press and target.method(false) on release.
void HoldCalls(Button* button, Object* target, const char* method) {
  auto* hold = button->gameObject()->AddComponent<HoldButton>();
  hold->onPress.AddPersistentListener(target, method, true);
  hold->onRelease.AddPersistentListener(target, method, false);
}

// A group filling its parent, for widgets shown and hidden together.
GameObject* Group(const char* name, Transform* parent) { return Stretched(name, parent); }

// Every button of a pad, its stick and the laser's charge ring may be moved and resized by the
// player (the ring under the key of its button, so the two move together).
void MarkPlaces(Controls* pad) {
  const std::string padName = pad->gameObject()->name();
  for (Button* b : pad->GetComponentsInChildren<Button>(true))
    if (PadPlace* place = PadPlace::Mark(b->gameObject(), padName))
      place->minSide = skin::kMinTouchTarget;
  if (Transform* stick = pad->transform()->Find("Joystick"))
    PadPlace::Mark(stick->gameObject(), padName);
  if (Transform* charge = pad->transform()->Find("LaserCharge"))
    if (PadPlace* place = PadPlace::Mark(charge->gameObject(), padName))
      place->button = "btn_Laser";
}

// A pad root under the gameplay screen, kept inside the safe area, hidden until it opens. The
// camera drag area goes first, so every widget added later lies over it.
template <class Pad>
Pad* MakePad(Transform* screen, const char* name) {
  GameObject* root = Stretched(name, screen);
  root->SetActive(false);
  root->AddComponent<SafeArea>();
  auto* pad = root->AddComponent<Pad>();

  GameObject* look = UiObject("CameraPad", root->transform());
  auto* rt = look->GetComponent<RectTransform>();
  rt->anchorMin(Vector2{0.45f, 0});
  rt->anchorMax(Vector2{1, 1});
  rt->offsetMin(Vector2::zero());
  rt->offsetMax(Vector2::zero());
  look->AddComponent<Image>()->color(Color(0, 0, 0, 0));  // invisible, but it takes the drag
  look->AddComponent<TrackPad>()->sensitivity = 0.05f;

  // The stick's touch region is wider than its ring: a thumb that lands a little off still
  // catches it, and the knob follows the drag from wherever it landed.
  const Spot& j = pad_layout::kJoystick;
  GameObject* region = UiObject("Joystick", root->transform());
  region->GetComponent<RectTransform>()->SetAnchored(Corner(j), Centre(j),
                                                     Vector2{j.size + 80, j.size + 80});
  region->AddComponent<Image>()->color(Color(0, 0, 0, 0));
  MakeIcon(region->transform(), "Base", "circle", Vector2{0.5f, 0.5f}, Vector2::zero(),
           Vector2{j.size, j.size}, Palette::Track);
  MakeIcon(region->transform(), "Ring", "ring", Vector2{0.5f, 0.5f}, Vector2::zero(),
           Vector2{j.size, j.size}, WithAlpha(Palette::Text, 0.5f));
  Image* knob =
      MakeIcon(region->transform(), "Knob", "circle", Vector2{0.5f, 0.5f}, Vector2::zero(),
               Vector2{j.size * 0.42f, j.size * 0.42f}, WithAlpha(Palette::Text, 0.85f));
  auto* stick = region->AddComponent<Joystick>();
  stick->radius = j.size * 0.45f;
  stick->knob = knob->GetComponent<RectTransform>();
  return pad;
}

struct TransformButton {
  ShapeID shape;
  const char* name;
  const char* label;
  const char* icon;
  const char* action;  // the scene manager's
};

constexpr TransformButton kTransforms[] = {
    {ShapeID::Robot, "btn_Robot", "ROBOT", icon::Robot, "TransformToRobot"},
    {ShapeID::Car, "btn_Car", "CAR", icon::Car, "TransformToCar"},
    {ShapeID::Truck, "btn_Truck", "TRUCK", icon::Truck, "TransformToTruck"},
    {ShapeID::Dino, "btn_Dino", "DINO", icon::Dino, "TransformToDino"},
    {ShapeID::Fly, "btn_Fly", "FLYER", icon::Fly, "TransformToVantrel"}};

// One button per other shape in a row at the top; shown again whenever the pad opens.
void AddTransformations(Controls* pad, ShapeID own) {
  GameObject* group = Group("Transformations", pad->transform());
  const Spot& row = pad_layout::kTransformRow;
  const int count = static_cast<int>(std::size(kTransforms)) - 1;
  int i = 0;
  for (const TransformButton& t : kTransforms) {
    if (t.shape == own) continue;
    Spot spot = row;
    spot.x = row.x + (static_cast<float>(i++) - (count - 1) / 2.f) * pad_layout::kTransformSpacing;
    Round(group->transform(), t.name, t.label, t.icon, spot);
  }
  pad->transformations = group;
  pad->Buttons.emplace_back(group->transform());
}

struct PowerButton {
  Power::Type power;
  const char* name;
  const char* label;
  const char* icon;
};

// The super-power buttons in a row above the stick. Earnable ones are offered in the Career
// mode only once their boss has been beaten.
GameObject* AddPowers(Controls* pad, std::initializer_list<PowerButton> powers, bool earnable) {
  GameObject* group = Group("Powers", pad->transform());
  Spot spot = pad_layout::kFirstPower;
  for (const PowerButton& p : powers) {
    Button* b = Round(group->transform(), p.name, p.label, p.icon, spot, Palette::Primary);
    auto* power = b->gameObject()->AddComponent<PlayerSuperPower>();
    power->btn = b;
    power->power = p.power;
    power->earnable = earnable;
    spot.x += pad_layout::kPowerSpacing;
  }
  return group;
}

void BuildRobotPad(Transform* screen) {
  using namespace pad_layout;
  auto* pad = MakePad<RobotControls>(screen, "RobotControls");
  Transform* t = pad->transform();
  AxisButton(t, "btn_Guns", "GUNS", icon::Fire, kMainAction, "n", Palette::Danger);
  // The laser's charge rings the laser button (a radial fill just wider than the button).
  Image* charge =
      MakeIcon(t, "LaserCharge", "circle", Corner(kSecondAction), Centre(kSecondAction),
               Vector2{kSecondAction.size + 18, kSecondAction.size + 18}, Palette::Stamina);
  charge->imageType(Image::Type::Filled);
  charge->fillMethod(Image::FillMethod::Radial360);
  pad->LaserCharge = charge;
  AxisButton(t, "btn_Laser", "LASER", icon::Laser, kSecondAction, "m", Palette::Primary);
  AxisButton(t, "btn_Sprint", "RUN", icon::Bolt, kThirdAction, "Sprint", Palette::Secondary);
  Button* skate = Round(t, "btn_Skate", "BOARD", icon::Skate, kFourthAction);
  skate->onClick.AddPersistentListener(pad, "Skate");
  Button* use = Round(t, "btn_Use", "USE", icon::Hand, kUse, Palette::Good);
  use->gameObject()->SetActive(false);
  pad->btnUse = use;
  GameObject* powers =
      AddPowers(pad,
                {{Power::Type::Kick, "btn_Kick", "KICK", icon::Kick},
                 {Power::Type::Throw, "btn_Throw", "THROW", icon::Throw},
                 {Power::Type::Tornado, "btn_Tornado", "TORNADO", icon::Tornado},
                 {Power::Type::MultiTornado, "btn_MultiTornado", "MULTI", icon::MultiTornado}},
                true);
  pad->Powers = powers;
  pad->Buttons.emplace_back(powers->transform());
  AddTransformations(pad, ShapeID::Robot);
  MarkPlaces(pad);
}

// The car and the truck share one layout: pedals on the pad's own pedal set (which the car
// reads while the pad is shown), fire buttons and nitro.
template <class Pad>
void BuildVehiclePad(Transform* screen, const char* name, ShapeID shape) {
  using namespace pad_layout;
  auto* pad = MakePad<Pad>(screen, name);
  Transform* t = pad->transform();
  auto pedal = [t](const char* object, const char* label, const Spot& spot, float height,
                   ButtonStyle style) {
    Button* b = MakeButton(t, object, label, nullptr, Corner(spot), Centre(spot),
                           Vector2{spot.size, height}, style);
    // The skin sizes a label by the button's height; a pedal is tall and narrow.
    if (Transform* text = b->transform()->Find("Label"))
      if (auto* caption = text->gameObject()->GetComponent<sc::Text>())
        caption->fontSize(static_cast<int>(spot.size * 0.24f));
    return b->gameObject()->AddComponent<PedalButton>();
  };
  PedalButton* brake = pedal("btn_Brake", "BRAKE", kBrake, kBrakeHeight, ButtonStyle::Secondary);
  PedalButton* gas = pedal("btn_Gas", "GAS", kGas, kGasHeight, ButtonStyle::Primary);
  gas->GetComponent<Image>()->color(Palette::Good);
  auto* pedals = pad->gameObject()->template AddComponent<MobileButtons>();
  pedals->brake = brake;
  pedals->gas = gas;
  AxisButton(t, "btn_Fire1", "GUNS", icon::Fire, kCarFire1, "Fire1", Palette::Danger);
  AxisButton(t, "btn_Fire2", "CANNON", icon::Star, kCarFire2, "Fire2", Palette::Primary);
  Button* nitroButton = Round(t, "btn_Nitro", "NITRO", icon::Nitro, kNitro, Palette::Diamond);
  auto* nitro = nitroButton->gameObject()->AddComponent<NitroCustom>();
  nitro->gas = gas->gameObject();
  auto* hold = nitroButton->gameObject()->AddComponent<HoldButton>();
  hold->onPress.AddPersistentListener(nitro, "onButtonDown");
  hold->onRelease.AddPersistentListener(nitro, "onButtonUp");
  AddTransformations(pad, shape);
  MarkPlaces(pad);
}

void BuildDinoPad(Transform* screen) {
  using namespace pad_layout;
  auto* pad = MakePad<DinoControls>(screen, "DinoControls");
  Transform* t = pad->transform();
  AxisButton(t, "btn_Fire1", "JAW", icon::Fire, kMainAction, "Fire1", Palette::Danger);
  AxisButton(t, "btn_Fire2", "CLAWS", icon::Star, kSecondAction, "Fire2", Palette::Primary);
  AxisButton(t, "btn_Sprint", "RUN", icon::Bolt, kThirdAction, "Sprint", Palette::Secondary);
  AddPowers(pad,
            {{Power::Type::Fire, "btn_FireBreath", "BREATH", icon::Fire},
             {Power::Type::Bite, "btn_Bite", "BITE", icon::Dino}},
            false);
  AddTransformations(pad, ShapeID::Dino);
  MarkPlaces(pad);
}

void BuildFlyPad(Transform* screen) {
  using namespace pad_layout;
  auto* pad = MakePad<FlyControls>(screen, "FlyControls");
  Transform* t = pad->transform();
  AxisButton(t, "btn_Fire1", "GUNS", icon::Fire, kMainAction, "Fire1", Palette::Danger);
  AxisButton(t, "btn_Fire2", "CANNON", icon::Star, kSecondAction, "Fire2", Palette::Primary);
  HoldCalls(Round(t, "btn_Climb", "UP", icon::Up, kThirdAction, Palette::Good), pad, "Up");
  HoldCalls(Round(t, "btn_Descend", "DOWN", icon::Down, kFourthAction), pad, "Down");
  AddPowers(pad,
            {{Power::Type::Poison, "btn_Poison", "POISON", icon::Bolt},
             {Power::Type::Swirl, "btn_Swirl", "SWIRL", icon::Tornado}},
            false);
  AddTransformations(pad, ShapeID::Fly);
  MarkPlaces(pad);
}

// A bar of the HUD: a dark track with a coloured fill and an icon left of it.
Slider* Bar(Transform* parent, const char* name, const Spot& spot, Color fill, const char* icon) {
  GameObject* obj = UiObject(name, parent);
  obj->GetComponent<RectTransform>()->SetAnchored(Corner(spot), Centre(spot),
                                                  Vector2{pad_layout::kBarWidth, spot.size});
  auto* track = obj->AddComponent<Image>();
  track->sprite(Sprite::Shape("pill"));
  track->color(Palette::Track);
  track->raycastTarget(false);
  GameObject* fillObj = UiObject("Fill", obj->transform());
  fillObj->GetComponent<RectTransform>()->SetStretched();
  auto* fillImage = fillObj->AddComponent<Image>();
  fillImage->sprite(Sprite::Shape("pill"));
  fillImage->color(fill);
  fillImage->raycastTarget(false);
  MakeIcon(obj->transform(), "Icon", icon, Vector2{0, 0.5f}, Vector2{-24, 0},
           Vector2{spot.size + 14, spot.size + 14}, fill);
  auto* slider = obj->AddComponent<Slider>();
  slider->interactable(false);  // shows a value; a finger must not drag it
  slider->tintTarget(false);
  slider->fillRect(fillObj->GetComponent<RectTransform>());
  slider->maxValue(1.f);
  slider->value(1.f);
  return slider;
}

RichText* Score(Transform* parent, const char* name, Vector2 at, Vector2 size, int fontSize,
                Color color) {
  GameObject* obj = UiObject(name, parent);
  obj->GetComponent<RectTransform>()->SetAnchored(Vector2{0.5f, 1}, at, size);
  auto* text = obj->AddComponent<RichText>();
  text->text("0");
  text->fontSize(fontSize);
  text->bold(true);
  text->alignment(TextAnchor::MiddleLeft);
  text->color(color);
  text->raycastTarget(false);
  return text;
}

// A thin bar under the score labels that fills toward the target.
Slider* ScoreProgress(Transform* parent) {
  GameObject* obj = UiObject("ScoreBar", parent);
  obj->GetComponent<RectTransform>()->SetAnchored(Vector2{0.5f, 1}, Vector2{20, -104},
                                                  Vector2{220, 10});
  auto* track = obj->AddComponent<Image>();
  track->sprite(Sprite::Shape("pill"));
  track->color(Palette::Track);
  track->raycastTarget(false);
  GameObject* fillObj = UiObject("Fill", obj->transform());
  fillObj->GetComponent<RectTransform>()->SetStretched();
  auto* fillImage = fillObj->AddComponent<Image>();
  fillImage->sprite(Sprite::Shape("pill"));
  fillImage->color(Palette::Coin);
  fillImage->raycastTarget(false);
  auto* slider = obj->AddComponent<Slider>();
  slider->interactable(false);
  slider->tintTarget(false);
  slider->fillRect(fillObj->GetComponent<RectTransform>());
  slider->maxValue(1.f);
  slider->value(0.f);
  return slider;
}

// What the colour-blind-friendly setting adds to the bars: their values as numbers right of
// them, and quarter marks cut into the health bar, so that neither bar is read by colour alone.
void AddColourBlindParts(HUD* hud) {
  using namespace pad_layout;
  auto value = [](Slider* bar, const char* name, int fontSize) {
    sc::Text* label = MakeLabel(bar->transform(), name, "100", Vector2{1, 0.5f}, Vector2{34, 0},
                                Vector2{60, 30}, fontSize, TextAnchor::MiddleLeft, Palette::Text);
    label->bold(true);
    label->raycastTarget(false);
    label->gameObject()->SetActive(false);
    return label;
  };
  hud->HealthValue = value(hud->HealthBar.get(), "HealthValue", 22);
  hud->StaminaValue = value(hud->StaminaBar.get(), "StaminaValue", 16);
  GameObject* marks = Stretched("HealthMarks", hud->HealthBar->transform());
  for (float at : {0.25f, 0.5f, 0.75f}) {
    GameObject* mark = UiObject("Mark", marks->transform());
    auto* rt = mark->GetComponent<RectTransform>();
    rt->anchorMin(Vector2{at, 0});
    rt->anchorMax(Vector2{at, 1});
    rt->anchoredPosition(Vector2::zero());
    rt->sizeDelta(Vector2{4, 0});
    auto* image = mark->AddComponent<Image>();
    image->color(Color(0.02f, 0.03f, 0.05f, 0.85f));
    image->raycastTarget(false);
  }
  marks->SetActive(false);
  hud->HealthMarks = marks;
}

void BuildHud(Transform* canvas) {
  using namespace pad_layout;
  GameObject* obj = Stretched("HUD", canvas);
  auto* hud = obj->AddComponent<HUD>();
  // Under every other part of the HUD: the signs over the enemies in view.
  Stretched("EnemyMarkers", obj->transform())->AddComponent<EnemyMarkers>();

  // The fade covers the whole screen, notch included, and lets every tap through.
  GameObject* fade = Stretched("FadePanel", obj->transform());
  auto* fadeImage = fade->AddComponent<Image>();
  fadeImage->color(WithAlpha(Palette::Backdrop, 0.35f));
  fadeImage->raycastTarget(false);
  fade->SetActive(false);
  hud->fadePanel = fade;

  GameObject* top = Stretched("Top", obj->transform());
  top->AddComponent<SafeArea>();
  Transform* t = top->transform();
  hud->HealthBar = Bar(t, "HealthBar", kHealthBar, Palette::Health, icon::Heart);
  hud->StaminaBar = Bar(t, "StaminaBar", kStaminaBar, Palette::Stamina, icon::Bolt);
  hud->StaminaBar->gameObject()->SetActive(false);  // the robot's pad shows it
  AddColourBlindParts(hud);

  MakeIcon(t, "ScoreIcon", icon::Star, Vector2{0.5f, 1}, Vector2{-70, -40}, Vector2{36, 36},
           Palette::Coin);
  hud->CurrentScore =
      Score(t, "CurrentScore", Vector2{40, -40}, Vector2{180, 44}, 34, Palette::Text);
  MakeIcon(t, "TargetIcon", icon::Flag, Vector2{0.5f, 1}, Vector2{-70, -78}, Vector2{26, 26},
           Palette::TextDim);
  hud->RequiredScore =
      Score(t, "RequiredScore", Vector2{40, -78}, Vector2{180, 30}, 22, Palette::TextDim);
  hud->ScoreBar = ScoreProgress(t);

  hud->btnPause = MakeButton(t, "btn_Pause", "", icon::Pause, Corner(kPause), Centre(kPause),
                             Vector2{kPause.size, kPause.size}, ButtonStyle::Round);
}

const TransformButton* TransformFor(std::string_view buttonName) {
  for (const TransformButton& t : kTransforms)
    if (buttonName == t.name) return &t;
  return nullptr;
}

// The gameplay screen on the menu of `scene`. A scene being built is not live yet, so its
// singletons are not set: the screen is found through the scene's own objects.
Gameplay* ScreenOf(const Scene* scene) {
  if (!scene) return Gameplay::Inst();
  for (GameObject* root : scene->GetRootGameObjects())
    if (auto* menu = root->GetComponent<Menu>())
      for (const Ref<Panel>& panel : menu->panels)
        if (auto* screen = dynamic_cast<Gameplay*>(panel.get())) return screen;
  return nullptr;
}

}  // namespace

void BuildGameplayScreen(Menu* menu, Transform* canvas) {
  // Bodies read these before their pads first show.
  for (const char* axis : {"n", "m", "Sprint"}) Input::RegisterAxis(axis);

  GameObject* obj = Stretched("Gameplay", canvas);
  obj->SetActive(false);
  auto* screen = obj->AddComponent<Gameplay>();
  obj->AddComponent<PadComfort>();
  if (menu) menu->panels.emplace_back(screen);
  BuildPads(obj->transform());

  BuildHud(canvas);
}

void BuildPads(Transform* screen) {
  BuildRobotPad(screen);
  BuildVehiclePad<CarControls>(screen, "CarControls", ShapeID::Car);
  BuildVehiclePad<TruckControls>(screen, "TruckControls", ShapeID::Truck);
  BuildDinoPad(screen);
  BuildFlyPad(screen);
}

GameObject* BuildPadsTemplate() {
  GameObject* root = Stretched("GameplayPads", nullptr);
  BuildPads(root->transform());
  return root;
}

void ConnectGameplayScreen(Manager* manager) {
  if (!manager) return;
  Gameplay* screen = ScreenOf(manager->gameObject()->scene());
  if (!screen) return;
  for (Transform* child : screen->transform()->children()) {
    auto* pad = child->gameObject()->GetComponent<Controls>();
    if (!pad) continue;
    if (pad->transformations)
      for (Transform* b : pad->transformations->transform()->children())
        if (const TransformButton* t = TransformFor(b->gameObject()->name()))
          if (auto* button = b->gameObject()->GetComponent<Button>())
            button->onClick.AddPersistentListener(manager, t->action);
    const ShapeID shape = pad->shapeType();
    if (shape == ShapeID::None) continue;
    Player::Associations* entry = nullptr;
    for (Player::Associations& a : manager->associations) {
      if (a.shape == shape) {
        entry = &a;
        break;
      }
    }
    if (entry)
      entry->ui = pad;
    else
      manager->associations.push_back({shape, nullptr, pad});
  }
}

}  // namespace sc::content
