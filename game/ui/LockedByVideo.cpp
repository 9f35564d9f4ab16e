/*
 * Decides on each press whether the protected action runs at once or a rewarded video comes first.
 * Start takes over the button's click and notes whether the ID already counts as watched; Pressed
 * then picks the check and the record that fit the frequency and passes both to ShowPanelForVideo.
 * The session map and the saved key are shared by ID, so a video watched through one button also
 * counts for the next press of another with that ID and frequency.
 */
#include "game/ui/LockedByVideo.h"

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "game/core/SavedKeys.h"
#include "game/ui/WatchVideo.h"

namespace sc {

namespace {

bool SessionHolds(const std::string& id) {
  const auto& map = LockedByVideo::WatchedForSession();
  const auto it = map.find(id);
  // Looking up with find keeps a mere question from adding an entry to the map, as operator[]
  // would.
  return it != map.end() && it->second;
}

}  // namespace

std::map<std::string, bool>& LockedByVideo::WatchedForSession() {
  static std::map<std::string, bool> watched;
  return watched;
}

bool LockedByVideo::WatchedForInstallation(const std::string& id) {
  return !id.empty() && KeyValueStore::Current().GetInt(SavedKeys::Watched(id), 0) == 1;
}

bool LockedByVideo::unlocked() const {
  if (direct_) return true;
  switch (frequency) {
    case Frequency::Everytime:
      return false;
    case Frequency::PerSession:
      return SessionHolds(ID);
    case Frequency::PerInstallation:
      return WatchedForInstallation(ID);
  }
  return false;
}

void LockedByVideo::Start() {
  Behaviour::Start();
  btn = GetComponent<Button>();
  // A record under this ID, saved or from this session, frees the button whatever its own
  // frequency is.
  direct_ = WatchedForInstallation(ID) || SessionHolds(ID);
  if (btn) {
    btn->onClick.RemoveAllListeners();
    btn->onClick.RemovePersistentListeners();
    btn->onClick.AddListener([self = Ref<LockedByVideo>(this)] {
      if (self) self->Pressed();
    });
  }
  RefreshMark();
}

void LockedByVideo::Pressed() {
  if (direct_) {
    onClick.Invoke();
    return;
  }
  // The ID is copied because the callbacks may run after this component is gone.
  const std::string id = ID;
  switch (frequency) {
    case Frequency::Everytime:
      ShowPanelForVideo([] { return false; }, {});
      break;
    case Frequency::PerSession:
      ShowPanelForVideo([id] { return SessionHolds(id); },
                        [id] { WatchedForSession()[id] = true; });
      break;
    case Frequency::PerInstallation:
      ShowPanelForVideo([id] { return WatchedForInstallation(id); },
                        [id] {
                          // With an empty ID the check stays false too, so such a button asks for
                          // a video at each press.
                          if (id.empty()) return;
                          KeyValueStore::Current().SetInt(SavedKeys::Watched(id), 1);
                          KeyValueStore::Current().Commit();
                        });
      break;
  }
}

void LockedByVideo::ShowPanelForVideo(const std::function<bool()>& condition, Action onSuccess) {
  if (condition && condition()) {
    onClick.Invoke();
    return;
  }
  WatchVideo::Show([self = Ref<LockedByVideo>(this), onSuccess = std::move(onSuccess)] {
    // The watched state counts even when the button's scene has gone meanwhile.
    if (self) self->onClick.Invoke();
    if (onSuccess) onSuccess();
    if (self) {
      // The reference is tested again because the invoked action may have destroyed this button.
      // The mark is refreshed last, since unlocked() reads the record that onSuccess has just
      // written.
      Log::Info("LockedByVideo : '" + self->ID + "' unlocked (" +
                detail::EnumToName(self->frequency) + ")");
      self->RefreshMark();
    }
  });
}

void LockedByVideo::RefreshMark() {
  if (lockMark) lockMark->SetActive(!unlocked());
}

}  // namespace sc
