#pragma once
// Full-screen screens. Panels live in their scene and are listed on the scene's menu
// (Menu::panels); screens change only through Panel::Open, so at most one panel is shown.
//
// This is the framework's base with the opening protocol; the concrete screens arrive with
// their subsystems. Until they do, a scene can hold a PlaceholderPanel that answers to any
// identifier and remembers the instruction it was opened with.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"

namespace sc {

class Panel : public Behaviour {
  SC_OBJECT(Panel, Behaviour)

 public:
  enum class ID : int32_t {
    None = 0,
    Home = 1,
    Success = 3,
    Fail = 4,
    Pause = 5,
    Gameplay = 6,
    Shop = 7,
    PackSelection = 8,
    PlayerAssembly = 9,
    PlayerUpgrade = 10,
    ModeSelection = 11,
    CarSelection = 12,
  };

  // The screen the information bar's back button returns to.
  Ref<Panel> parent;
  // The screen's primary forward button (may be absent); its click calls Play.
  Ref<Button> btn_Next;
  // Every opening sends "Panel_Opened" with the running count of openings.
  bool log = false;

  static void Reflect(Reflector<Panel>& r) {
    r.Field("parent", &Panel::parent)
        .Field("popUpShown", &Panel::popUpShown)
        .Field("btn_Next", &Panel::btn_Next)
        .Field("log", &Panel::log);
    r.Method("Play", &Panel::Play);
  }

  // The panel shown now, or null (also once the scene that held it is gone).
  static Panel* active();

  // Hides the active panel unless it already answers to `id` (then returns it untouched: no
  // Configure, no music, no event). Opening None, or an identifier no panel of the current
  // scene answers to, leaves no panel shown and returns null.
  static Panel* Open(ID id, const std::string& instruction = "");
  // The first panel of the current menu's list answering to `id`; drops destroyed entries from
  // that list first. Null without a menu or a match.
  static Panel* Get(ID id);

  // The music played while this panel is shown: the scene menu's.
  virtual AudioClipPtr Music() const;
  virtual ID id() const { return ID::None; }
  void Awake() override;
  // Applies the instruction handed to Open; the base ignores it.
  virtual void Configure(const std::string& instruction) {}
  // The action of btn_Next; the base plays the click sound (overrides call it first).
  virtual void Play();

  int counter() const { return counter_; }

 protected:
  bool popUpShown = false;

 private:
  int counter_ = 0;
};

// Stands in for a screen that does not exist yet: answers to `screen` and keeps the last
// instruction it was configured with.
class PlaceholderPanel : public Panel {
  SC_OBJECT(PlaceholderPanel, Panel)

  Panel::ID screen = Panel::ID::None;
  std::string instruction;

  static void Reflect(Reflector<PlaceholderPanel>& r) {
    r.Field("screen", &PlaceholderPanel::screen);
  }

  ID id() const override { return screen; }
  void Configure(const std::string& text) override { instruction = text; }
};

template <>
struct EnumNames<Panel::ID> {
  static constexpr std::pair<Panel::ID, const char*> values[] = {
      {Panel::ID::None, "None"},
      {Panel::ID::Home, "Home"},
      {Panel::ID::Success, "Success"},
      {Panel::ID::Fail, "Fail"},
      {Panel::ID::Pause, "Pause"},
      {Panel::ID::Gameplay, "Gameplay"},
      {Panel::ID::Shop, "Shop"},
      {Panel::ID::PackSelection, "PackSelection"},
      {Panel::ID::PlayerAssembly, "PlayerAssembly"},
      {Panel::ID::PlayerUpgrade, "PlayerUpgrade"},
      {Panel::ID::ModeSelection, "ModeSelection"},
      {Panel::ID::CarSelection, "CarSelection"}};
};

}  // namespace sc
