/*
 * Connects the settings rows to the stored settings and lets the player move touch buttons on a
 * preview. For the rows, Step or SelectPreset writes a setting and Refresh then reads everything
 * back, so the labels show what was stored, not what was asked for. For the preview,
 * PadLayoutEditor::Show builds handles from a template and the saved offsets, and each PadHandle
 * writes its own offset when it is dropped. The handles are thrown away and rebuilt whenever a pad
 * is shown or reset.
 */
#include "game/ui/SettingsMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/Settings.h"
#include "game/ui/PadPlace.h"

namespace sc {
namespace {

Ref<SettingsMenu>& InstRef() {
  static Ref<SettingsMenu> inst;
  return inst;
}

// Rounds to the nearest whole percent, halves upwards for positive values: 0.875 reads 88%, where
// truncation would give 87%.
std::string Percent(float v) {
  return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

// The next value one step up or down, on the step's grid (so that repeated steps never drift
// off 0.1, 0.2, ...) and within the range.
float Stepped(float value, float step, int direction, float lo, float hi) {
  // The grid counts from zero, not from lo. For example, 0.33 with step 0.25 going up is 1.32 + 1
  // = 2.32, which rounds to 2 and gives 0.5. Clamping comes last, so a limit that lies off the
  // grid can still be reached.
  const float next = std::round(value / step + static_cast<float>(direction)) * step;
  return std::clamp(next, lo, hi);
}

// Indexed directly by the graphics preset, so the order must match the preset numbers 0 to 2.
constexpr const char* kPresetNames[] = {"Low", "Medium", "High"};

}  // namespace

SettingsMenu* SettingsMenu::Inst() { return InstRef().get(); }

bool SettingsMenu::Open() {
  SettingsMenu* menu = Inst();
  if (!menu || !menu->screen) return false;
  // Hidden first, so the screen opens on its rows even if the editor was left active.
  if (menu->layoutEditor) menu->layoutEditor->SetActive(false);
  menu->screen->SetActive(true);
  menu->Refresh();
  return true;
}

bool SettingsMenu::isOpen() {
  SettingsMenu* menu = Inst();
  return menu && menu->screen && menu->screen->activeInHierarchy();
}

// The result tells the caller whether the press was used up. With the editor open it takes two
// calls to leave: the first hides the editor, the second the screen.
bool SettingsMenu::Back() {
  if (!isOpen()) return false;
  SettingsMenu* menu = Inst();
  if (menu->layoutEditor && menu->layoutEditor->activeSelf()) {
    menu->layoutEditor->SetActive(false);
    return true;
  }
  menu->screen->SetActive(false);
  return true;
}

void SettingsMenu::Awake() {
  Behaviour::Awake();
  InstRef() = this;
  if (btn_Close) btn_Close->onClick.AddListener([] { Back(); });
  if (btn_Layout)
    btn_Layout->onClick.AddListener([self = Ref<SettingsMenu>(this)] {
      if (self && self->layoutEditor) self->layoutEditor->SetActive(true);
    });
}

std::string SettingsMenu::Describe(Row row) {
  char text[32];
  switch (row) {
    case Row::Music:
      return Percent(AudioManager::MusicVolume());
    case Row::Effects:
      return Percent(AudioManager::EffectsVolume());
    case Row::Graphics:
      return kPresetNames[Settings::GraphicsPreset()];
    case Row::Resolution:
      return Percent(Settings::ResolutionScale());
    case Row::Sensitivity:
      std::snprintf(text, sizeof text, "%.2fx", Settings::CameraSensitivity());
      return text;
    case Row::InvertY:
      return Settings::InvertCameraY() ? "On" : "Off";
    case Row::Shake:
      return Settings::CameraShake() <= 0.f ? "Off" : Percent(Settings::CameraShake());
    case Row::Vibration:
      return Settings::Vibration() ? "On" : "Off";
    case Row::ControlSize:
      return Percent(Settings::ControlSize());
    case Row::ControlOpacity:
      return Percent(Settings::ControlOpacity());
    case Row::ColourBlind:
      return Settings::ColourBlind() ? "On" : "Off";
  }
  return "";
}

void SettingsMenu::Step(Row row, int direction) {
  // Any negative direction counts as one step down, and anything else, zero included, as one step
  // up. Toggle rows ignore it.
  const int d = direction < 0 ? -1 : 1;
  switch (row) {
    case Row::Music:
      AudioManager::MusicVolume(Stepped(AudioManager::MusicVolume(), 0.1f, d, 0.f, 1.f));
      break;
    case Row::Effects:
      AudioManager::EffectsVolume(Stepped(AudioManager::EffectsVolume(), 0.1f, d, 0.f, 1.f));
      break;
    case Row::Graphics:
      // Stops at the ends instead of wrapping round: a step up from 2 stays at 2.
      Settings::GraphicsPreset(std::clamp(Settings::GraphicsPreset() + d, 0, 2));
      break;
    case Row::Resolution: {
      const auto r = Settings::kResolutionScale;
      Settings::ResolutionScale(Stepped(Settings::ResolutionScale(), 0.1f, d, r.min, r.max));
      break;
    }
    case Row::Sensitivity: {
      const auto r = Settings::kCameraSensitivity;
      Settings::CameraSensitivity(Stepped(Settings::CameraSensitivity(), 0.25f, d, r.min, r.max));
      break;
    }
    case Row::InvertY:
      Settings::InvertCameraY(!Settings::InvertCameraY());
      break;
    case Row::Shake:
      Settings::CameraShake(Stepped(Settings::CameraShake(), 0.25f, d, 0.f, 1.f));
      break;
    case Row::Vibration:
      Settings::Vibration(!Settings::Vibration());
      // Read after the flip, so the buzz comes only when vibration has just been turned on.
      if (Settings::Vibration()) Settings::Buzz(0.15f);  // what it feels like
      break;
    case Row::ControlSize: {
      const auto r = Settings::kControlSize;
      Settings::ControlSize(Stepped(Settings::ControlSize(), 0.125f, d, r.min, r.max));
      break;
    }
    case Row::ControlOpacity: {
      const auto r = Settings::kControlOpacity;
      Settings::ControlOpacity(Stepped(Settings::ControlOpacity(), 0.125f, d, r.min, r.max));
      break;
    }
    case Row::ColourBlind:
      Settings::ColourBlind(!Settings::ColourBlind());
      break;
  }
  Refresh();
}

void SettingsMenu::SelectPreset(int preset) {
  Settings::GraphicsPreset(preset);
  Refresh();
}

void SettingsMenu::Refresh() {
  // Labels are matched to rows by position, so the list must follow the order of Row. A short list
  // or an empty slot leaves those rows without a label, and the kRows limit keeps the cast within
  // the enum.
  for (int i = 0; i < kRows && i < static_cast<int>(values.size()); ++i)
    if (Text* label = values[static_cast<size_t>(i)].get())
      label->text(Describe(static_cast<Row>(i)));
  // The chosen preset stands out in the forward colour.
  const int chosen = Settings::GraphicsPreset();
  for (size_t i = 0; i < presets.size(); ++i)
    if (Button* b = presets[i].get())
      if (auto* image = b->GetComponent<Image>())
        image->color(static_cast<int>(i) == chosen ? chosenColour : otherColour);
}

// The layout editor.

namespace {

// A visual copy of a template widget (rectangles, images and labels, nothing that acts).
void CopyLook(const Transform* from, Transform* to) {
  for (const Transform* child : from->children()) {
    const GameObject* src = child->gameObject();
    // Skipping a child here, or below for lack of a rectangle, drops its whole subtree as well.
    if (!src->activeSelf()) continue;
    auto* srcRect = src->GetComponent<RectTransform>();
    if (!srcRect) continue;
    GameObject* dst = GameObject::Create(src->name(), to);
    auto* rt = dst->AddComponent<RectTransform>();
    rt->anchorMin(srcRect->anchorMin());
    rt->anchorMax(srcRect->anchorMax());
    rt->pivot(srcRect->pivot());
    rt->anchoredPosition(srcRect->anchoredPosition());
    rt->sizeDelta(srcRect->sizeDelta());
    if (auto* image = src->GetComponent<Image>()) {
      auto* copy = dst->AddComponent<Image>();
      copy->sprite(image->sprite());
      copy->color(image->color());
      // Keeps the copied art from catching presses meant for the handle it sits on.
      copy->raycastTarget(false);
    }
    if (auto* text = src->GetComponent<Text>()) {
      auto* copy = dst->AddComponent<Text>();
      copy->text(text->text());
      copy->fontSize(text->fontSize());
      copy->color(text->color());
      copy->alignment(text->alignment());
      copy->bold(text->bold());
      copy->raycastTarget(false);
    }
    CopyLook(child, dst->transform());
  }
}

}  // namespace

// Rebuilds the preview for the pad shown last, picking up the current control size and offsets.
void PadLayoutEditor::OnEnable() {
  Behaviour::OnEnable();
  Show(pad);
}

void PadLayoutEditor::Clear() {
  for (Ref<GameObject>& h : handles_)
    if (h) DestroyImmediate(h.get());
  handles_.clear();
}

void PadLayoutEditor::Show(const std::string& padName) {
  // OnEnable and ResetPad pass pad itself, which makes this a harmless self-assignment.
  pad = padName;
  Clear();
  if (title) {
    // "RobotControls" reads "Robot", "FlyControls" the flyer.
    std::string shape = padName.substr(0, padName.find("Controls"));
    if (shape == "Fly") shape = "Flyer";
    title->text(shape + ": drag the buttons");
  }
  // Title and tabs are updated before the template is looked up, so they change even when no
  // preview can be built.
  for (size_t i = 0; i < tabs.size() && i < tabPads.size(); ++i)
    if (Button* tab = tabs[i].get())
      if (auto* image = tab->GetComponent<Image>())
        image->color(tabPads[i] == padName ? chosenColour : otherColour);
  GameObject* pads = Resources::LoadTemplate(padsTemplate);
  if (!pads || !area) return;
  Transform* padRoot = pads->transform()->Find(padName);
  if (!padRoot) return;
  const float size = Settings::ControlSize();
  for (PadPlace* place : padRoot->GetComponentsInChildren<PadPlace>(true)) {
    // One handle per button (the laser's charge ring moves with its button).
    GameObject* src = place->gameObject();
    // The stick is let in by name, since it need not have a Button.
    if (!src->GetComponent<Button>() && place->button != "Joystick") continue;
    auto* srcRect = src->GetComponent<RectTransform>();
    GameObject* handle = GameObject::Create(place->button, area->transform());
    auto* rt = handle->AddComponent<RectTransform>();
    rt->anchorMin(srcRect->anchorMin());
    rt->anchorMax(srcRect->anchorMax());
    rt->pivot(srcRect->pivot());
    rt->anchoredPosition(place->home);
    rt->sizeDelta(place->homeSize);
    auto* image = handle->AddComponent<Image>();
    // An image with alpha of 0.05 or less counts as invisible and gets the disc instead.
    if (auto* look = src->GetComponent<Image>(); look && look->color().a > 0.05f) {
      image->sprite(look->sprite());
      image->color(look->color());
    } else {
      // The stick's touch region is invisible in play; here it shows as a faint disc.
      image->sprite(Sprite::Shape("circle"));
      image->color(Color(1, 1, 1, 0.12f));
    }
    CopyLook(src->transform(), handle->transform());
    auto* drag = handle->AddComponent<PadHandle>();
    drag->pad = padName;
    drag->button = place->button;
    drag->home = place->home;
    auto* copy = handle->AddComponent<PadPlace>();
    copy->pad = padName;
    copy->button = place->button;
    copy->home = place->home;
    copy->homeSize = place->homeSize;
    // The handle starts from the default place and size, and the saved offset and control size are
    // applied on top, so it opens where the player last left it.
    copy->Apply(Settings::PadOffset(padName, place->button), size);
    handles_.emplace_back(handle);
  }
}

void PadLayoutEditor::ResetPad() {
  // Must run before Show, which clears the handles that supply the button names.
  for (Ref<GameObject>& h : handles_)
    if (h)
      if (auto* drag = h->GetComponent<PadHandle>()) Settings::ResetPadOffset(pad, drag->button);
  Show(pad);
}

RectTransform* PadLayoutEditor::Handle(const std::string& button) const {
  for (const Ref<GameObject>& h : handles_)
    if (h && h->name() == button) return h->GetComponent<RectTransform>();
  return nullptr;
}

void PadHandle::OnPointerDown(const PointerEvent& event) {
  // Kept for the whole gesture: drags are measured from it and a cancelled press returns to it.
  if (auto* rt = GetComponent<RectTransform>()) grabbed_ = rt->anchoredPosition();
}

void PadHandle::OnPointerDrag(const PointerEvent& event) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Canvas* canvas = rt->rootCanvas();
  // Pointer positions are divided by this to get canvas units: at scale 2, a 100 pixel drag moves
  // the handle 50 units. Without a usable canvas scale, pixels count as units.
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.f;
  // From where the press began, so that movement before the drag threshold is not lost.
  rt->anchoredPosition(grabbed_ + (event.position - event.pressPosition) / scale);
}

void PadHandle::OnPointerUp(const PointerEvent& event) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt || event.canceled) {
    if (rt) rt->anchoredPosition(grabbed_);
    return;
  }
  // Saved relative to home, not as a position: with home at (-200, 150), a drop at (-180, 170)
  // stores (20, 20). A cancelled press has returned above, so it saves nothing.
  Settings::PadOffset(pad, button, rt->anchoredPosition() - home);
}

}  // namespace sc
