/*
 * Assembles two widgets by building an ordinary skin button and then changing it. CurrencyButton
 * moves the icon aside and adds a number, while TabToggle keeps the button's looks but replaces
 * its behaviour. Both rely on what MakeButton creates: the child named Icon and the target
 * graphic.
 */
#include "content/ui/ScreenParts.h"

#include <algorithm>

#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace sc::content {

using namespace skin;

Button* CurrencyButton(Transform* parent, const char* name, const char* icon, Color tint,
                       Vector2 anchor, Vector2 position, Vector2 size) {
  Button* button =
      MakeButton(parent, name, "", icon, anchor, position, size, ButtonStyle::Secondary);
  // MakeButton puts a label-less icon in the middle; the number takes the right-hand part,
  // lettered as on a 64-high pill however tall the button is for a finger.
  const float face = std::min(size.y, 64.f);
  // For a button 88 high, face is 64: the icon's centre lands 35.2 from the left edge and the
  // number starts at 60.8, whatever the width.
  if (Transform* iconObj = button->transform()->Find("Icon")) {
    auto* rt = iconObj->gameObject()->GetComponent<RectTransform>();
    rt->anchoredPosition(Vector2{-size.x / 2 + face * 0.55f, 0});
    iconObj->gameObject()->GetComponent<Image>()->color(tint);
  }
  // Only the button is returned, so callers reach the number through this child's name.
  GameObject* value = UiObject("Value", button->transform());
  value->GetComponent<RectTransform>()->SetStretched(face * 0.95f, 4, 12, 4);
  auto* text = value->AddComponent<RichText>();
  text->text("0");
  text->fontSize(static_cast<int>(face * 0.44f));
  text->bold(true);
  text->alignment(TextAnchor::MiddleCenter);
  text->color(Palette::Text);
  // Keeps the number from catching presses meant for the button.
  text->raycastTarget(false);
  return button;
}

Toggle* TabToggle(Transform* parent, const char* name, const char* label, const char* icon,
                  Vector2 position, Vector2 size, ToggleGroup* group) {
  Button* look = MakeButton(parent, name, label, icon, Vector2{0.5f, 0.5f}, position, size,
                            ButtonStyle::Secondary);
  GameObject* obj = look->gameObject();
  // Read before the button is destroyed, because look must not be used after that.
  Graphic* background = look->targetGraphic();
  // Immediate, so that the Button is gone before the Toggle is added to the same object.
  DestroyImmediate(look);
  auto* toggle = obj->AddComponent<Toggle>();
  toggle->targetGraphic(background);
  Image* check = MakeIcon(obj->transform(), "Check", icon::Check, Vector2{1, 1}, Vector2{-16, -16},
                          Vector2{26, 26}, Palette::Good);
  toggle->graphic(check);
  toggle->group(group);
  // Sets the starting state without calling listeners.
  toggle->SetIsOnWithoutNotify(false);
  return toggle;
}

}  // namespace sc::content
