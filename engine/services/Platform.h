#pragma once
// Platform services the game calls: open a link, quit, network reachability and the cursor.
//
// `Platform` is a static facade over one PlatformBackend. The default backend records what
// was asked of it (tests, headless runs); the desktop app installs DesktopPlatformBackend.
// Main thread only, except that reachability, quitRequested and the cursor flags may be read
// from any thread.
#include <memory>
#include <string>
#include <string_view>

namespace sc {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

namespace detail {
// `url` with control characters written as \xNN, so that a log line stays one line.
std::string PrintableURL(std::string_view url);
}  // namespace detail

class PlatformBackend {
 public:
  virtual ~PlatformBackend() = default;
  // Hands an already vetted link to the system; false if that failed.
  virtual bool OpenURL(const std::string& url) = 0;
  // The game asked to close. The facade has already set quitRequested().
  virtual void Quit() {}
  // A short buzz of the device (a phone's motor, a game controller's rumble): `seconds` long,
  // `strength` 0..1. Backends without a motor ignore it.
  virtual void Vibrate(float seconds, float strength) {}
};

class Platform {
 public:
  // Opens a web, store or mail link (http, https, market, mailto). Anything else, or a link
  // that could be read as a command-line option, is refused with a warning. Returns whether
  // the link was handed on.
  static bool OpenURL(std::string url);
  // Whether OpenURL would hand `url` on.
  static bool IsOpenableURL(std::string_view url);

  // Asks the app to close at the end of the frame; the app's loop polls quitRequested().
  static void Quit();
  static bool quitRequested();

  // Settable for tests and the ad network simulators; ReachableViaLocalAreaNetwork by default.
  static NetworkReachability internetReachability();
  static void internetReachability(NetworkReachability value);

  // Recorded here; the desktop app applies them to its window each frame.
  static bool cursorVisible();
  static void cursorVisible(bool visible);
  static bool cursorLocked();
  static void cursorLocked(bool locked);

  // Buzzes the device through the backend; a duration that is not positive or not a number is
  // ignored, the strength is clamped to 0..1. The player's vibration setting is the caller's to
  // honour (game code goes through Settings::Buzz).
  static void Vibrate(float seconds, float strength = 1.f);

  static PlatformBackend& backend();
  // Installs `backend` (null restores a fresh RecordingPlatformBackend).
  static void SetBackend(std::unique_ptr<PlatformBackend> backend);
  // Back to the start-up state: a fresh recording backend, no quit requested, reachable via
  // local area network, cursor visible and free.
  static void Reset();
};

}  // namespace sc
