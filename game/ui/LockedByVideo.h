#pragma once
// Puts a button behind a rewarded video: before every press (Everytime), once per application
// run (PerSession) or once ever (PerInstallation). The protected action is `onClick` here, not
// the button's own event, whose handlers this component replaces before its first frame.
//
// A watched PerSession video is remembered under `ID` in WatchedForSession (for this run only);
// a watched PerInstallation video under the saved key "Watched_" + ID (for good; an empty ID is
// never saved). Buttons with the same ID share that state. A video that is unavailable or not
// watched to its end leaves the button locked; the video offer tells the player why.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/Action.h"

namespace sc {

class LockedByVideo : public Behaviour {
  SC_OBJECT(LockedByVideo, Behaviour)

 public:
  enum class Frequency : int32_t { Everytime = 0, PerSession = 1, PerInstallation = 2 };

  Frequency frequency = Frequency::Everytime;
  std::string ID;
  // What the button does once the video condition is met.
  Event<> onClick;
  // Shown while a press still asks for a video (the video badge on the button); may be absent.
  Ref<GameObject> lockMark;

  static void Reflect(Reflector<LockedByVideo>& r) {
    r.Field("frequency", &LockedByVideo::frequency)
        .Field("ID", &LockedByVideo::ID)
        .Field("onClick", &LockedByVideo::onClick)
        .Field("lockMark", &LockedByVideo::lockMark);
  }

  // IDs whose video was watched during this application run. Never saved.
  static std::map<std::string, bool>& WatchedForSession();
  // Whether a video with this ID was watched with PerInstallation (on any earlier run too).
  static bool WatchedForInstallation(const std::string& id);

  // A press would act now, without a video.
  bool unlocked() const;

  void Start() override;

 private:
  // Asks for a video unless `condition` holds; after the reward runs onClick and then
  // `onSuccess`.
  void ShowPanelForVideo(const std::function<bool()>& condition, Action onSuccess);
  void Pressed();
  void RefreshMark();

  Ref<Button> btn;
  bool direct_ = false;  // wired to invoke onClick without a video
};

template <>
struct EnumNames<LockedByVideo::Frequency> {
  static constexpr std::pair<LockedByVideo::Frequency, const char*> values[] = {
      {LockedByVideo::Frequency::Everytime, "Everytime"},
      {LockedByVideo::Frequency::PerSession, "PerSession"},
      {LockedByVideo::Frequency::PerInstallation, "PerInstallation"}};
};

}  // namespace sc
