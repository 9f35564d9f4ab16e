// The demo's UI: a panel with a tap counter (label + button), a slider for the car's engine
// and a fog toggle; a status line; the touch controls (joystick, two touch buttons, a camera
// pad behind them).
#include <string>

#include "content/demo/DemoParts.h"
#include "content/demo/DemoScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TrackPad.h"

namespace sc::content::demo {
namespace {

// Counts taps on the demo button and shows the count on its label.
class DemoCounter : public Behaviour {
  SC_OBJECT(DemoCounter, Behaviour)

 public:
  // BuildUi fills this in after adding the component. While it is empty, Show skips the text and
  // taps are still counted.
  Ref<Text> label;
  int taps = 0;
  // The button's listener finds OnTap by the string registered here, so a rename has to be made
  // both here and in BuildUi.
  static void Reflect(Reflector<DemoCounter>& r) {
    r.Field("label", &DemoCounter::label)
        .Field("taps", &DemoCounter::taps)
        .Method("OnTap", &DemoCounter::OnTap);
  }
  // Writes the label from the stored count, so the two agree even if taps doesn't start at 0.
  void Start() override { Show(); }
  void OnTap() {
    ++taps;
    Show();
    // Looked up on the counter's own object at each tap, so a counter without an AudioSource still
    // counts, just silently.
    if (auto* sound = GetComponent<AudioSource>()) sound->PlayOneShot(ClickClip());
  }

 private:
  void Show() {
    if (label) label->text("Taps: " + std::to_string(taps));
  }
};

// Switches the scene's fog with the panel's toggle.
class DemoFogSwitch : public Behaviour {
  SC_OBJECT(DemoFogSwitch, Behaviour)

 public:
  // The toggle reaches SetFog through this registered name, not through a direct call.
  static void Reflect(Reflector<DemoFogSwitch>& r) { r.Method("SetFog", &DemoFogSwitch::SetFog); }
  void SetFog(bool on) { RenderSettings::fog(on); }
};

// A UI object pinned by its top-left corner at (x, y) pixels from the parent's top left.
GameObject* Ui(const char* name, Transform* parent, float x, float y, float w, float h) {
  GameObject* obj = GameObject::Create(name, parent);
  auto* rt = obj->AddComponent<RectTransform>();
  // The anchor is the parent's top left and y grows upwards, hence the minus: y = 12 lands 12
  // pixels below the top edge. The last vector puts the pivot at the object's own top-left corner,
  // so w and h extend right and down.
  rt->SetAnchored(Vector2{0, 1}, Vector2{x, -y}, Vector2{w, h}, Vector2{0, 1});
  return obj;
}

// A UI object pinned at a corner of its parent (anchor 0/1 per axis), centre offset by `at`.
GameObject* UiAt(const char* name, Transform* parent, Vector2 anchor, Vector2 at, Vector2 size) {
  GameObject* obj = GameObject::Create(name, parent);
  obj->AddComponent<RectTransform>()->SetAnchored(anchor, at, size, Vector2{0.5f, 0.5f});
  return obj;
}

// Returns the image so that the caller can make it a control's target graphic or take it out of
// raycasts.
Image* Paint(GameObject* obj, Color c, const char* shape = "") {
  auto* image = obj->AddComponent<Image>();
  image->color(c);
  if (*shape) image->sprite(Sprite::Shape(shape));
  return image;
}

Text* Label(GameObject* obj, const std::string& text, int size, TextAnchor align,
            Color c = Color::white()) {
  auto* label = obj->AddComponent<Text>();
  label->text(text);
  label->fontSize(size);
  label->alignment(align);
  label->color(c);
  // Text takes no raycasts, so a touch on a caption reaches the button or touch pad it lies on.
  label->raycastTarget(false);
  return label;
}

// Adds the RectTransform itself, so it is meant for a freshly created object that has none yet.
void Stretch(GameObject* obj) { obj->AddComponent<RectTransform>()->SetStretched(); }

}  // namespace

// Expects to run once per scene, as it creates its own canvas. A null pilot leaves the slider
// without a listener, and is passed on to SetPilotStatus as it is.
void BuildUi(GameObject* pilot) {
  GameObject* canvasObject = GameObject::Create("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->referenceResolution = Vector2{1280, 720};
  Transform* root = canvasObject->transform();

  // Behind everything: the right half of the screen turns the camera.
  GameObject* pad = GameObject::Create("CameraPad", root);
  // The left inset of 640 is half of the 1280 reference width. The pad is the canvas's first
  // child, which puts the controls created later in front of it.
  pad->AddComponent<RectTransform>()->SetStretched(640, 0, 0, 0);
  // Alpha 0 keeps the pad invisible while the image gives touches an area to land on.
  Paint(pad, Color(0, 0, 0, 0));
  pad->AddComponent<TrackPad>()->sensitivity = 0.05f;

  const Rect panelRect = kPanelRect;
  GameObject* panel =
      Ui("pnl_Demo", root, panelRect.x, panelRect.y, panelRect.width, panelRect.height);
  Paint(panel, kPanelColor, "rounded");
  Transform* pt = panel->transform();
  // The control rects share the panel rect's coordinate space, so the panel's origin is
  // subtracted: a control 20 to the right of the panel's left edge gets x = 20 inside it.
  auto local = [&](const Rect& r, const char* name) {
    return Ui(name, pt, r.x - panelRect.x, r.y - panelRect.y, r.width, r.height);
  };

  GameObject* labelObject = local(kLabelRect, kLabelName);
  Text* label = Label(labelObject, "Taps: 0", 34, TextAnchor::MiddleLeft);
  auto* counter = panel->AddComponent<DemoCounter>();
  counter->label = label;
  // Sits on the panel beside the counter because OnTap searches its own object. It plays
  // one-shots, so it must not start by itself.
  panel->AddComponent<AudioSource>()->playOnAwake = false;

  GameObject* buttonObject = local(kButtonRect, kButtonName);
  Image* face = Paint(buttonObject, kButtonColor, "rounded");
  auto* button = buttonObject->AddComponent<Button>();
  button->targetGraphic(face);
  button->onClick.AddPersistentListener(counter, "OnTap");
  GameObject* caption = GameObject::Create("Caption", buttonObject->transform());
  Stretch(caption);
  Label(caption, "TAP ME", 28, TextAnchor::MiddleCenter, Color(0.1f, 0.06f, 0.02f, 1));

  // The fog toggle, right of the button.
  GameObject* toggleObject = Ui("tgl_Fog", pt, kButtonRect.x - panelRect.x + kButtonRect.width + 24,
                                kButtonRect.y - panelRect.y + 12, 40, 40);
  Image* box = Paint(toggleObject, Color(0.9f, 0.92f, 0.95f, 1), "rounded");
  GameObject* tick = GameObject::Create("Check", toggleObject->transform());
  // An inset of 8 on each side leaves a 24 pixel tick in the 40 pixel box.
  tick->AddComponent<RectTransform>()->SetStretched(8, 8, 8, 8);
  Image* check = Paint(tick, Color(0.15f, 0.55f, 0.95f, 1), "circle");
  check->raycastTarget(false);
  auto* toggle = toggleObject->AddComponent<Toggle>();
  toggle->targetGraphic(box);
  toggle->graphic(check);
  // Set before the SetFog listener is attached, so this call cannot change the fog. The box simply
  // starts ticked, which matches a scene that starts with fog on.
  toggle->isOn(true);
  auto* fog = toggleObject->AddComponent<DemoFogSwitch>();
  toggle->onValueChanged.AddPersistentListener(fog, "SetFog");
  // The box starts 24 after the button and is 40 wide, so it ends at 64; starting the label at 70
  // leaves a gap of 6.
  GameObject* fogLabel = Ui("FogLabel", pt, kButtonRect.x - panelRect.x + kButtonRect.width + 70,
                            kButtonRect.y - panelRect.y + 12, 60, 40);
  Label(fogLabel, "Fog", 22, TextAnchor::MiddleLeft);

  // The slider: track, fill and handle; it scales the car's engine from 0.2x to 2x.
  GameObject* sliderObject = local(kSliderRect, kSliderName);
  Image* track = Paint(sliderObject, Color(0.25f, 0.28f, 0.34f, 1), "pill");
  GameObject* fillArea = GameObject::Create("Fill", sliderObject->transform());
  auto* fillRect = fillArea->AddComponent<RectTransform>();
  fillRect->SetStretched();
  Paint(fillArea, Color(0.3f, 0.8f, 0.45f, 1), "pill")->raycastTarget(false);
  GameObject* handle = GameObject::Create("Handle", sliderObject->transform());
  auto* handleRect = handle->AddComponent<RectTransform>();
  handleRect->SetAnchored(Vector2{0, 0.5f}, Vector2{0, 0}, Vector2{36, 36});
  Paint(handle, Color(0.95f, 0.96f, 0.98f, 1), "circle")->raycastTarget(false);
  auto* slider = sliderObject->AddComponent<Slider>();
  slider->targetGraphic(track);
  slider->fillRect(fillRect);
  slider->handleRect(handleRect);
  // The range comes before the value, so that 1 is judged against 0.2 to 2. It then sits at (1 -
  // 0.2) / 1.8, about 44% along the track.
  slider->minValue(0.2f);
  slider->maxValue(2.f);
  slider->value(1.f);
  GameObject* sliderLabel = Ui("SliderLabel", pt, kSliderRect.x - panelRect.x,
                               kSliderRect.y - panelRect.y - 34, kSliderRect.width, 28);
  Label(sliderLabel, "Engine power", 20, TextAnchor::MiddleLeft, Color(0.8f, 0.85f, 0.9f, 1));
  if (pilot) {
    // Asks for the base type, so this code needn't know the pilot's class; the behaviour found has
    // to register a method named SetSpeed. The listener is attached after the value is set, so the
    // initial 1 is not sent.
    if (auto* target = pilot->GetComponent<Behaviour>())
      slider->onValueChanged.AddPersistentListener(target, "SetSpeed");
  }

  // The status line, top right.
  GameObject* status =
      UiAt("txt_Status", root, Vector2{1, 1}, Vector2{-330, -34}, Vector2{620, 40});
  Text* statusText = Label(status, "", 22, TextAnchor::MiddleRight, Color(1, 1, 1, 0.95f));
  // Shares the status line's right edge: the centre is 330 left of the corner and half the width
  // is 310, so both end 20 from the screen's edge.
  GameObject* hint = UiAt("txt_Hint", root, Vector2{1, 1}, Vector2{-330, -68}, Vector2{620, 32});
  Text* hintText = Label(hint, "", 19, TextAnchor::MiddleRight, Color(1, 0.9f, 0.6f, 0.95f));
  SetPilotStatus(pilot, statusText, hintText);

  // Touch controls: the joystick bottom left, two buttons bottom right.
  GameObject* stick = UiAt("Joystick", root, Vector2{0, 0}, Vector2{170, 170}, Vector2{240, 240});
  Paint(stick, Color(1, 1, 1, 0.35f), "ring");
  GameObject* knob = GameObject::Create("Knob", stick->transform());
  auto* knobRect = knob->AddComponent<RectTransform>();
  knobRect->SetAnchored(Vector2{0.5f, 0.5f}, Vector2{0, 0}, Vector2{96, 96});
  // The knob takes no raycasts, so a touch on it goes to the ring, which carries the Joystick.
  Paint(knob, Color(1, 1, 1, 0.55f), "circle")->raycastTarget(false);
  auto* joystick = stick->AddComponent<Joystick>();
  // Stays within the ring's half width of 120.
  joystick->radius = 100;
  joystick->knob = knobRect;

  // One row per touch button: `at` is the centre's offset from the bottom-right corner. Fire1
  // covers x from -200 to -60 and Fire2 from -345 to -235, which leaves 35 between them.
  struct Pad {
    const char* name;
    const char* axis;
    const char* caption;
    Vector2 at;
    float size;
    Color color;
  } pads[] = {
      {"btn_Fire1", "Fire1", "FIRE1", Vector2{-130, 150}, 140, Color(0.95f, 0.3f, 0.25f, 0.75f)},
      {"btn_Fire2", "Fire2", "FIRE2", Vector2{-290, 110}, 110, Color(0.25f, 0.6f, 0.95f, 0.75f)},
  };
  for (const Pad& p : pads) {
    GameObject* b = UiAt(p.name, root, Vector2{1, 0}, p.at, Vector2{p.size, p.size});
    Paint(b, p.color, "circle");
    b->AddComponent<TouchButton>()->axisName = p.axis;
    GameObject* text = GameObject::Create("Caption", b->transform());
    Stretch(text);
    Label(text, p.caption, 22, TextAnchor::MiddleCenter);
  }
}

}  // namespace sc::content::demo
