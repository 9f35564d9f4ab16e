/*
 * Implements the static facade over one function-local state: a replaceable backend plus a few
 * atomic flags. Requests are filtered here first, links by scheme and characters and buzzes by
 * range, and only then reach the backend, which is created as a recording one on first use. The
 * flags live beside the backend, so SetBackend leaves them as they are while Reset restores both.
 */
#include "engine/services/Platform.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/services/RecordingPlatformBackend.h"

namespace sc {
namespace {

// The flags are atomic because the ad network simulators read reachability from their worker
// threads; the backend itself is main-thread only.
struct PlatformState {
  std::unique_ptr<PlatformBackend> backend;
  std::atomic<bool> quitRequested{false};
  std::atomic<NetworkReachability> reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
  std::atomic<bool> cursorVisible{true};
  std::atomic<bool> cursorLocked{false};
};

PlatformState& State() {
  static PlatformState state;
  return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool Platform::IsOpenableURL(std::string_view url) {
  if (url.empty() || url.front() == '-') return false;
  // Control characters (a newline above all) have no place in a link and would only confuse
  // the handler or a log reader.
  for (char c : url) {
    // Compared as unsigned: where char is signed, a UTF-8 byte such as 0xc3 would be negative and
    // count as a control character.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  for (std::string_view scheme : {"http://", "https://", "market://", "mailto:"}) {
    // Something must follow the scheme: "mailto:" alone is 7 characters, not more than 7, and is
    // refused.
    if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size();
  }
  return false;
}

bool Platform::OpenURL(std::string url) {
  if (!IsOpenableURL(url)) {
    Log::Warning("Platform: refused to open \"" + detail::PrintableURL(url) +
                 "\" (only http, https, market and mailto links are opened)");
    return false;
  }
  return backend().OpenURL(url);
}

void Platform::Quit() {
  State().quitRequested = true;
  backend().Quit();
}

void Platform::Vibrate(float seconds, float strength) {
  // The negated comparison also catches NaN, for which `seconds <= 0` would be false.
  if (!(seconds > 0.f) || !std::isfinite(seconds)) return;
  // std::clamp does not turn NaN into a number in range, so a non-finite strength becomes full
  // strength, even -inf.
  if (!std::isfinite(strength)) strength = 1.f;
  backend().Vibrate(seconds, std::clamp(strength, 0.f, 1.f));
}

bool Platform::quitRequested() { return State().quitRequested; }

NetworkReachability Platform::internetReachability() { return State().reachability; }
void Platform::internetReachability(NetworkReachability value) { State().reachability = value; }

bool Platform::cursorVisible() { return State().cursorVisible; }
void Platform::cursorVisible(bool visible) { State().cursorVisible = visible; }
bool Platform::cursorLocked() { return State().cursorLocked; }
void Platform::cursorLocked(bool locked) { State().cursorLocked = locked; }

PlatformBackend& Platform::backend() {
  auto& slot = State().backend;
  if (!slot) slot = std::make_unique<RecordingPlatformBackend>();
  return *slot;
}

void Platform::SetBackend(std::unique_ptr<PlatformBackend> backend) {
  State().backend = backend ? std::move(backend) : std::make_unique<RecordingPlatformBackend>();
}

void Platform::Reset() {
  PlatformState& state = State();
  state.backend = std::make_unique<RecordingPlatformBackend>();
  state.quitRequested = false;
  state.reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  state.cursorVisible = true;
  state.cursorLocked = false;
}

std::string detail::PrintableURL(std::string_view url) {
  std::string text;
  for (char c : url) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      text += "\\x";
      // High four bits first, then the low four: a newline, 0x0a, becomes \x0a.
      text += kHex[byte >> 4];
      text += kHex[byte & 15];
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace sc
