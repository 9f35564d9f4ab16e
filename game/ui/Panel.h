#pragma once
// Full-screen screens. Panels live in their scene and are listed on the scene's menu
// (Menu::panels); screens change only through Panel::Open, so at most one panel is shown.
// Each screen class answers to one identifier (id()); callers open screens by identifier and
// never keep references to them.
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

  // Logged openings of this panel object (starts at 0 with its scene).
  int counter() const { return counter_; }

 protected:
  bool popUpShown = false;

 private:
  int counter_ = 0;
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
