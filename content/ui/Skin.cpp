/*
 * Turns a few parameters into complete UI objects: an object with its rectangle, an image or text
 * component, and child icons and labels. MakeButton and MakeCounter create their icons through
 * MakeIcon, and colours come from Palette unless the caller passes one. Sizes inside a widget are
 * fractions of its height, so a widget keeps its proportions when scaled. Other code finds the
 * children by name (Content, TitleBar/Title, Icon, Label), so those names are part of the
 * contract.
 */
#include "content/ui/Skin.h"

#include <algorithm>
#include <string_view>

#include "content/ui/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sc::content::skin {
namespace {

Color StyleColor(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary:
      return Palette::Primary;
    case ButtonStyle::Secondary:
    case ButtonStyle::Round:
      return Palette::Secondary;
    case ButtonStyle::Danger:
      return Palette::Danger;
  }
  // Reached only by a value outside the enum, since the switch handles all four styles.
  return Palette::Primary;
}

}  // namespace

GameObject* Backdrop(Transform* parent, const char* name) {
  GameObject* obj = Stretched(name, parent);
  obj->AddComponent<Image>()->color(Palette::Backdrop);
  return obj;
}

GameObject* Window(Transform* parent, const char* name, const char* title, Vector2 size) {
  GameObject* obj = UiObject(name, parent);
  obj->GetComponent<RectTransform>()->SetAnchored(Vector2{0.5f, 0.5f}, Vector2::zero(), size);
  auto* image = obj->AddComponent<Image>();
  image->sprite(Sprite::Shape("panel"));
  image->color(Palette::Window);
  // A null title counts as empty. Then there is no TitleBar child, and callers that look for it
  // get nothing.
  const bool titled = title && *title;
  const float bar = titled ? kTitleBarHeight : 0.f;
  if (titled) {
    GameObject* header = UiObject("TitleBar", obj->transform());
    auto* rt = header->GetComponent<RectTransform>();
    // Anchored to both top corners, the bar follows the window's width: the x of sizeDelta is
    // extra width, hence 0. The pivot at the top edge makes it hang down into the window instead
    // of straddling the border.
    rt->anchorMin(Vector2{0, 1});
    rt->anchorMax(Vector2{1, 1});
    rt->pivot(Vector2{0.5f, 1});
    rt->anchoredPosition(Vector2::zero());
    rt->sizeDelta(Vector2{0, bar});
    auto* headerImage = header->AddComponent<Image>();
    headerImage->sprite(Sprite::Shape("titlebar"));
    headerImage->color(Palette::TitleBar);
    GameObject* label = Stretched("Title", header->transform());
    label->GetComponent<RectTransform>()->SetStretched(28, 8, 28, 6);
    auto* text = label->AddComponent<sc::Text>();
    text->text(title);
    text->fontSize(40);
    text->bold(true);
    text->alignment(TextAnchor::MiddleCenter);
    text->color(Palette::Text);
  }
  GameObject* content = UiObject("Content", obj->transform());
  // The last inset is the top one. A titled 640x360 window has content of 608x260 (360 - 16 - 84);
  // without a title it is 608x332.
  content->GetComponent<RectTransform>()->SetStretched(16, 16, 16, bar + 12);
  return obj;
}

Button* MakeButton(Transform* parent, const char* name, const char* label, const char* icon,
                   Vector2 anchor, Vector2 position, Vector2 size, ButtonStyle style) {
  GameObject* obj = UiObject(name, parent);
  obj->GetComponent<RectTransform>()->SetAnchored(anchor, position, size);
  auto* image = obj->AddComponent<Image>();
  image->sprite(Sprite::Shape(style == ButtonStyle::Round ? "button-round" : "button"));
  image->color(StyleColor(style));
  auto* button = obj->AddComponent<Button>();
  button->targetGraphic(image);
  // A string_view must not be built from a null pointer, so a null name becomes an empty one.
  const std::string_view id = name ? name : "";
  // The name is tested before the style, so a forward button gets the higher priority in whatever
  // colour. Buttons that match neither test keep the component's default.
  if (id == "btn_Next" || id == "btnYes")
    button->focusPriority(kForwardFocusPriority);
  else if (style == ButtonStyle::Primary)
    button->focusPriority(kPrimaryFocusPriority);
  const bool round = style == ButtonStyle::Round;
  const bool hasLabel = label && *label;
  // A tall (touch-sized) bar button keeps the icon and lettering of a 68-high one.
  const float face = round ? size.y : std::min(size.y, 68.f);
  // For a 240x88 button face is 68: the icon is 40.8 wide, centred 37.4 from the left edge, and so
  // ends at 57.8. The label starts at 64.6 and its font size is 28.
  if (icon) {
    const float side = round ? size.y * 0.55f : face * 0.6f;
    // A round button's label sits under the disc, so its icon stays centred.
    const Vector2 at =
        !round && hasLabel ? Vector2{-size.x / 2 + face * 0.55f, 0} : Vector2::zero();
    MakeIcon(obj->transform(), "Icon", icon, Vector2{0.5f, 0.5f}, at, Vector2{side, side});
  }
  if (hasLabel) {
    if (round) {
      // Negative y moves the label down. On an 88 disc its centre is about 54.6 below the middle,
      // past the disc's edge at 44, and it may be wider than the disc.
      MakeLabel(obj->transform(), "Label", label, Vector2{0.5f, 0.5f}, Vector2{0, -size.y * 0.62f},
                Vector2{size.x * 1.4f, size.y * 0.3f}, static_cast<int>(size.y * 0.22f));
    } else {
      // Without an icon the left inset equals the right one, which centres the text on the whole
      // button.
      const float left = icon ? face * 0.95f : 12.f;
      GameObject* text = UiObject("Label", obj->transform());
      text->GetComponent<RectTransform>()->SetStretched(left, 4, 12, 4);
      auto* t = text->AddComponent<sc::Text>();
      t->text(label);
      t->fontSize(static_cast<int>(face * 0.42f));
      t->bold(true);
      t->alignment(TextAnchor::MiddleCenter);
      t->color(Palette::Text);
    }
  }
  return button;
}

sc::Text* MakeLabel(Transform* parent, const char* name, const char* text, Vector2 anchor,
                    Vector2 position, Vector2 size, int fontSize, TextAnchor align, Color color) {
  GameObject* obj = UiObject(name, parent);
  obj->GetComponent<RectTransform>()->SetAnchored(anchor, position, size);
  auto* t = obj->AddComponent<sc::Text>();
  // A null text gives an empty label, which still exists and can be written later. MakeButton
  // differs: there an empty label creates no child.
  t->text(text ? text : "");
  t->fontSize(fontSize);
  t->alignment(align);
  t->color(color);
  return t;
}

sc::Text* MakeCounter(Transform* parent, const char* name, const char* icon, const char* text,
                      Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* obj = UiObject(name, parent);
  obj->GetComponent<RectTransform>()->SetAnchored(anchor, position, size);
  auto* pill = obj->AddComponent<Image>();
  pill->sprite(Sprite::Shape("pill"));
  pill->color(Palette::Track);
  // The icon is a little taller than the pill and overlaps its left end. At height 40 it is 46
  // wide, centred 19.3 from the left edge, so it sticks out by 3.7 and ends near 42.3. The number
  // starts at 43.7.
  const float side = size.y * 1.15f;
  MakeIcon(obj->transform(), "Icon", icon, Vector2{0, 0.5f}, Vector2{side * 0.42f, 0},
           Vector2{side, side});
  GameObject* label = UiObject("Value", obj->transform());
  label->GetComponent<RectTransform>()->SetStretched(side * 0.95f, 2, size.y * 0.45f, 2);
  auto* t = label->AddComponent<sc::Text>();
  t->text(text ? text : "");
  t->fontSize(static_cast<int>(size.y * 0.6f));
  t->bold(true);
  t->alignment(TextAnchor::MiddleCenter);
  t->color(Palette::Text);
  return t;
}

Image* MakeIcon(Transform* parent, const char* name, const char* icon, Vector2 anchor,
                Vector2 position, Vector2 size, Color color) {
  GameObject* obj = UiObject(name, parent);
  obj->GetComponent<RectTransform>()->SetAnchored(anchor, position, size);
  auto* image = obj->AddComponent<Image>();
  image->sprite(Sprite::Shape(icon));
  image->color(color);
  // Icons lie on top of buttons, so they must let presses through to the button's own image.
  image->raycastTarget(false);
  return image;
}

}  // namespace sc::content::skin
