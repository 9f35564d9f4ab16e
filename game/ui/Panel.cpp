/*
 * Switches between full-screen panels and remembers the one shown in a single shared reference.
 * Open hides the old panel, finds the new one through the current menu's list, shows it, passes on
 * the instruction, then starts its music and logs the opening if asked to.
 */
#include "game/ui/Panel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Message.h"
#include "engine/services/Analytics.h"
#include "game/core/AudioManager.h"
#include "game/core/Menu.h"

namespace sc {
namespace {

Ref<Panel>& ActiveRef() {
  static Ref<Panel> active;
  return active;
}

const char* IdName(Panel::ID id) {
  for (const auto& [value, name] : EnumNames<Panel::ID>::values)
    if (value == id) return name;
  return "None";
}

}  // namespace

Panel* Panel::active() { return ActiveRef().get(); }

Panel* Panel::Open(ID id, const std::string& instruction) {
  if (Panel* current = ActiveRef().get()) {
    if (current->id() == id) return current;
    current->gameObject()->SetActive(false);
  }
  // Cleared before the search, so that a failed opening does not leave the hidden panel recorded
  // as active.
  ActiveRef() = nullptr;
  if (id == ID::None) return nullptr;

  Panel* p = Get(id);
  if (!p) return nullptr;
  // Recorded before showing, so code that runs on enabling already sees this panel as active.
  ActiveRef() = p;
  // Showing runs the screen's enabling behaviour, so it is prepared before the instruction.
  p->gameObject()->SetActive(true);
  p->Configure(instruction);
  AudioManager::Music(p->Music());
  if (p->log) {
    ++p->counter_;
    Analytics::Current().LogEvent("Panel_Opened",
                                  {AnalyticsParameter(IdName(p->id()), int64_t{p->counter_})});
  }
  return p;
}

Panel* Panel::Get(ID id) {
  Menu* menu = Menu::Inst();
  if (!menu) return nullptr;
  auto& list = menu->panels;
  // Destroyed entries must go first, as the search below calls id() on each one.
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Panel>& p) { return !p; }),
             list.end());
  for (const Ref<Panel>& p : list)
    if (p->id() == id) return p.get();
  return nullptr;
}

AudioClipPtr Panel::Music() const {
  Menu* menu = Menu::Inst();
  return menu ? menu->Music : nullptr;
}

void Panel::Awake() {
  // An override of Awake has to call this one, or btn_Next stays without its action.
  if (btn_Next)
    btn_Next->onClick.AddListener([self = Ref<Panel>(this)] {
      if (self) self->Play();
    });
}

void Panel::Play() { AudioManager::Click(); }

}  // namespace sc
