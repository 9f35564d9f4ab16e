/*
 * Keeps the list of joined toggles and settles which of them may stay on. Toggles add and remove
 * themselves through Register and Unregister, and one that turns on calls NotifyToggleOn, which
 * switches the rest off through Set. Loops that call Set walk a copy of the list, since a listener
 * may change the list meanwhile.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace sc {

bool ToggleGroup::AnyTogglesOn() const {
  for (const auto& t : toggles_)
    if (t && t->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const auto& t : toggles_)
    if (t && t->isOn()) on.push_back(t.get());
  return on;
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> all;
  for (const auto& t : toggles_)
    if (t) all.push_back(t.get());
  return all;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  for (Toggle* t : toggles()) t->Set(false, notify);
}

void ToggleGroup::EnsureValidState() {
  std::vector<Toggle*> on = ActiveToggles();
  // Starts at 1 so the first one on stays: with B and D on, only D goes off.
  for (size_t i = 1; i < on.size(); ++i) on[i]->isOn(false);
  if (on.empty() && !allowSwitchOff_)
    if (std::vector<Toggle*> all = toggles(); !all.empty()) all.front()->isOn(true);
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::Register(Toggle* t) {
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)) != toggles_.end()) return;
  // A toggle joining while another is on joins switched off.
  if (t->isOn() && AnyTogglesOn()) t->Set(false, true);
  // Added last, so the check above does not count the toggle itself.
  toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool notify) {
  for (Toggle* other : toggles())
    if (other != t && other->isOn()) other->Set(false, notify);
}

}  // namespace sc
