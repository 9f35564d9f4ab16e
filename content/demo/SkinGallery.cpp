// The skin gallery scene: every icon and button style on one screen (SkinGallery.h).
#include "content/demo/SkinGallery.h"

#include <string>

#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"

namespace sc::content {
namespace {

using namespace gallery;
using skin::ButtonStyle;
using skin::Palette;

// Puts the keyboard focus on the forward button and holds one button down, so that a single
// picture shows the focus ring and the pressed state.
class GalleryStates : public Behaviour {
  // Start acts on both references, so whoever adds this component must fill them in first. A
  // reference left empty is skipped.
  SC_OBJECT(GalleryStates, Behaviour)

 public:
  Ref<Button> focused;
  Ref<Button> held;

  static void Reflect(Reflector<GalleryStates>& r) {
    r.Field("focused", &GalleryStates::focused).Field("held", &GalleryStates::held);
  }

  void Start() override {
    // The press is sent by code with a default event. No matching release is sent here, which is
    // what keeps the button looking pressed.
    if (held) held->OnPointerDown(PointerEvent{});
    if (focused) Navigation::Select(focused, true);
  }
};

// An empty box of `size` at `center` (from the parent's centre) to put a window in.
Transform* Holder(const char* name, Transform* parent, Vector2 center, Vector2 size) {
  GameObject* obj = UiObject(name, parent);
  obj->GetComponent<RectTransform>()->SetAnchored(Vector2{0.5f, 0.5f}, center, size);
  return obj->transform();
}

// A position from the canvas centre, made relative to the top-left corner of a window's
// content area (where content widgets are anchored).
Vector2 InContent(Vector2 fromCentre, Vector2 windowCenter, Vector2 windowSize) {
  // Both points are measured from the canvas centre, so subtracting the corner gives an offset
  // into the content area. Icon 0 is at (-487, 119) and the icons window's corner at (-529, 146),
  // giving (42, -27). Offsets below the top edge are negative because y points up.
  const Vector2 topLeft = ContentTopLeft(windowCenter, windowSize);
  return Vector2{fromCentre.x - topLeft.x, fromCentre.y - topLeft.y};
}

// Walks the icon list in its own order; the index alone picks the cell, six to a row, so adding an
// icon moves the later ones along.
void BuildIcons(Transform* canvas) {
  Transform* holder = Holder("IconsHolder", canvas, kIconsWindowCenter, kIconsWindowSize);
  GameObject* window = skin::Window(holder, "Icons", "ICONS", kIconsWindowSize);
  Transform* content = window->transform()->Find("Content");
  int index = 0;
  for (const char* name : skin::icon::kAll) {
    const Vector2 at = InContent(IconCenter(index), kIconsWindowCenter, kIconsWindowSize);
    // Drops the first five characters of the icon name for the object names and the caption. A
    // name shorter than five characters would make substr throw.
    const std::string shortName = std::string(name).substr(5);
    skin::MakeIcon(content, ("icon_" + shortName).c_str(), name, Vector2{0, 1}, at,
                   Vector2{kIconSize, kIconSize});
    // The caption sits 34 below the icon's centre. The icon reaches 22 down and half the caption
    // is 8, so 4 units stay free between them.
    skin::MakeLabel(content, ("txt_" + shortName).c_str(), shortName.c_str(), Vector2{0, 1},
                    Vector2{at.x, at.y - 34}, Vector2{kIconCell.x - 6, 16}, 13,
                    TextAnchor::MiddleCenter, Palette::TextDim);
    ++index;
  }
}

GalleryStates* BuildButtons(Transform* canvas) {
  Transform* holder = Holder("ButtonsHolder", canvas, kButtonsWindowCenter, kButtonsWindowSize);
  GameObject* window = skin::Window(holder, "Buttons", "BUTTONS", kButtonsWindowSize);
  Transform* content = window->transform()->Find("Content");
  // Column and row to content offset: (0, 0) gives (117, -35) and (1, 2) gives (371, -203).
  auto at = [](int column, int row) {
    return InContent(ButtonCenter(column, row), kButtonsWindowCenter, kButtonsWindowSize);
  };
  const Vector2 corner{0, 1};
  Button* play = skin::MakeButton(content, kFocusedButton, "PLAY", skin::icon::Play, corner,
                                  at(0, 0), kButtonSize, ButtonStyle::Primary);
  skin::MakeButton(content, "btn_Shop", "SHOP", skin::icon::Shop, corner, at(1, 0), kButtonSize,
                   ButtonStyle::Secondary);
  skin::MakeButton(content, "btn_Exit", "EXIT", skin::icon::Exit, corner, at(0, 1), kButtonSize,
                   ButtonStyle::Danger);
  skin::MakeButton(content, "btn_Locked", "LOCKED", skin::icon::Lock, corner, at(1, 1), kButtonSize,
                   ButtonStyle::Secondary)
      ->interactable(false);
  Button* held = skin::MakeButton(content, "btn_Held", "PRESSED", skin::icon::Check, corner,
                                  at(0, 2), kButtonSize, ButtonStyle::Primary);
  skin::MakeButton(content, "btn_Video", "CONTINUE WITH A VIDEO", skin::icon::Video, corner,
                   at(1, 2), kButtonSize, ButtonStyle::Secondary);

  struct Round {
    const char* name;
    const char* icon;
    const char* label;
    Color color;
  } rounds[] = {
      {"btn_Pause", skin::icon::Pause, "", Palette::Secondary},
      {"btn_Fire", skin::icon::Fire, "FIRE", Palette::Danger},
      {"btn_Nitro", skin::icon::Nitro, "NITRO", Palette::Primary},
      {"btn_Up", skin::icon::Up, "UP", Palette::Good},
      {"btn_Down", skin::icon::Down, "DOWN", Palette::Good},
  };
  // The round row is lined up with the left edge of the first button: 117 - 115 + 38 = 40. Its y
  // is -35 - 272 = -307, which clears the third row, whose lower edge is at -238.
  const Vector2 first = at(0, 0);
  float x = first.x - kButtonSize.x / 2 + kRoundButtonSize / 2;
  for (const Round& r : rounds) {
    Button* b =
        skin::MakeButton(content, r.name, r.label, r.icon, corner, Vector2{x, first.y - 272},
                         Vector2{kRoundButtonSize, kRoundButtonSize}, ButtonStyle::Round);
    // Replaces the colour that came with the shared Round style, so that each button shows its
    // own.
    b->targetGraphic()->color(r.color);
    // A step of 96 for buttons 76 wide leaves gaps of 20; the five centres run from 40 to 424.
    x += 96;
  }

  auto* states = window->AddComponent<GalleryStates>();
  states->focused = play;
  states->held = held;
  return states;
}

// These widgets hang directly on the canvas, anchored to its top corners and top middle, so they
// keep to the edges when the canvas changes shape.
void BuildTopBar(Transform* canvas) {
  skin::MakeButton(canvas, "btn_Back", "", skin::icon::Back, Vector2{0, 1}, Vector2{60, -50},
                   Vector2{72, 72}, ButtonStyle::Round);
  auto* title = skin::MakeLabel(canvas, "txt_Title", "SKIN GALLERY", Vector2{0.5f, 1},
                                Vector2{0, -50}, Vector2{320, 60}, 44);
  title->bold(true);
  skin::MakeCounter(canvas, "Coins", skin::icon::Coin, "12 500", Vector2{1, 1}, Vector2{-300, -50},
                    Vector2{170, 50});
  skin::MakeCounter(canvas, "Diamonds", skin::icon::Diamond, "240", Vector2{1, 1},
                    Vector2{-110, -50}, Vector2{150, 50});
}

// Builds the camera first, then one canvas that all three groups share. The component returned by
// BuildButtons is not needed here, since it already lives on the window.
void BuildGallery(Scene&) {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag("MainCamera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = kBackground;

  GameObject* root = Stretched("Canvas", nullptr);
  root->AddComponent<Canvas>();
  BuildTopBar(root->transform());
  BuildIcons(root->transform());
  BuildButtons(root->transform());
}

}  // namespace

// Passes the builder as a function pointer instead of calling it, under the name used to open the
// scene.
void RegisterSkinGallery() { SceneManager::AddToBuild(kSceneName, &BuildGallery); }

}  // namespace sc::content
