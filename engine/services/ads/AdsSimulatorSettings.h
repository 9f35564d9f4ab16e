#pragma once
// How the two ad network simulators behave: fill, latency, show length, rewarded outcome,
// failures, connectivity and their random state. One value per simulator; the game's "Ads"
// asset supplies the base values (its developer section) and the app's command line adds
// overrides that win over it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Reflector.h"

namespace sc {

struct AdsSimulatorSettings {
  // Chance in [0, 1] that a load finds an advert (the rest fail with NO_FILL).
  float fill = 1.f;
  // Real seconds from a load to its notification, and from initialise to its completion.
  float loadLatency = 0.5f;
  float initLatency = 0.2f;
  // Real seconds a full-screen test advert runs before it can close.
  float showDuration = 5.f;
  // Chance in [0, 1] that a full-screen video is watched to the end (completed) rather than
  // skipped. Closing a test advert before its countdown ends always skips it.
  float completion = 1.f;
  // Chance in [0, 1] that a load that found an advert fails anyway, with this error.
  float loadFailure = 0.f;
  std::string loadError = "INTERNAL_ERROR";
  std::string loadMessage = "Simulated load failure";
  // Chance in [0, 1] that showing a ready advert fails, with this error.
  float showFailure = 0.f;
  std::string showError = "INTERNAL_ERROR";
  std::string showMessage = "Simulated show failure";
  // Initialisation fails with this error (the first network then never completes it).
  bool initFails = false;
  std::string initError = "INTERNAL_ERROR";
  std::string initMessage = "Simulated initialisation failure";
  // Device connectivity: false makes the device unreachable; offlineFor > 0 keeps it
  // unreachable for that many real seconds from start-up, then brings it online.
  bool online = true;
  float offlineFor = 0.f;
  // Random state of the simulator's draws (fill, failures, completion): equal states and
  // equal calls give equal runs.
  uint32_t randomState = 1;
  // Worker threads delivering notifications (1 to 16).
  int threads = 1;
  // Headless runs: a test advert closes by itself when its countdown ends. Off, it waits for
  // its close button.
  bool autoClose = true;
  // Each frame waits until the notifications due by the frame's real time were delivered, so
  // that runs are repeatable. Off, notifications arrive whenever a worker gets to them.
  bool lockstep = true;
  // The second network's banner placement (its dashboard setting: every other placement is a
  // full-screen video).
  std::string bannerPlacement = "Banner_Android";

  static void Reflect(Reflector<AdsSimulatorSettings>& r);

  // Which simulator a setting is meant for.
  enum class Network { Any, GoogleAds, VideoAds };

  // Command-line settings: "key=value" pairs separated by commas or spaces, e.g.
  // "fill=0.5,videoads.completion=0", keys as the field names above, optionally prefixed
  // "googleads." or "videoads." for one network. Booleans are 1/0/true/false. The pairs are
  // kept as overrides over every later base configuration and are applied to both simulators
  // at once. Returns an error message and changes nothing when any pair is bad.
  static std::optional<std::string> Apply(std::string_view text);
  // Parses `text` onto `settings` for `network` (pairs for the other network are skipped).
  // On error `settings` is left as it was.
  static std::optional<std::string> ApplyTo(AdsSimulatorSettings& settings, Network network,
                                            std::string_view text);
  // Why these settings cannot be used (a chance outside [0, 1], an unknown error name, ...),
  // or nothing when they are fine. Checks values that came from a file.
  std::optional<std::string> Validate() const;
  // `base` with the stored command-line overrides for `network` on top.
  static AdsSimulatorSettings WithOverrides(AdsSimulatorSettings base, Network network);
  static void ClearOverrides();
};

}  // namespace sc
