#pragma once
// The device screen as both ad network simulators see it: at most one full-screen test advert
// at a time, shared by the two networks. The game's overlay reads current() each frame to
// draw the advert (network, format, countdown, close button) and calls Close()/Click() from
// its buttons; a headless run never touches it and the simulator closes the advert when its
// countdown ends.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sc {

struct TestAdvert {
  std::string network;    // "GoogleAds" or "VideoAds"
  std::string format;     // "Interstitial", "Rewarded", "App open", "Video"
  std::string placement;  // ad unit or placement identifier
  double startedAt = 0;   // engine real time
  double duration = 0;    // real seconds of the countdown
  bool autoClose = true;  // closes by itself when the countdown ends

  double endsAt() const { return startedAt + duration; }
};

class TestAdvertScreen {
 public:
  // Runs on the thread that ended the advert: whether it was watched to the end of its
  // countdown, and the engine real time of the end.
  using EndAction = std::function<void(bool watchedToEnd, double at)>;
  using ClickAction = std::function<void(double at)>;

  // Main thread (a simulator's show). Puts `advert` on screen and returns its token, or 0
  // when another full-screen advert is up.
  static uint64_t Begin(TestAdvert advert, EndAction onEnd, ClickAction onClick = {});
  // Any thread. Ends advert `token` if it is still on screen (later calls do nothing).
  static void End(uint64_t token, bool watchedToEnd, double at);

  // The advert on screen, if any (any thread).
  static std::optional<TestAdvert> current();
  static bool busy();

  // Main thread: the close button. Before the countdown ends the advert counts as skipped.
  static void Close();
  // Main thread: a tap on the advert (the second network reports it).
  static void Click();

  // Takes the advert off screen without ending it (tests).
  static void Reset();
};

}  // namespace sc
