/*
 * Turns "key=value" command-line text into typed changes to the simulator settings and keeps those
 * changes as overrides. Parse splits the text and tries each value on a scratch settings object
 * through the table from Setters; once the whole text has passed, ApplyPairs runs the same setters
 * on the real settings. Apply also appends the pairs to one process-wide, mutex-guarded list,
 * which WithOverrides replays over a base configuration. Validate tests finished values against
 * the same limits, for settings that did not come through Parse.
 */
#include "engine/services/ads/AdsSimulatorSettings.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/services/ads/GoogleAdsSimulator.h"
#include "engine/services/ads/VideoAdsSimulator.h"
#include "engine/services/ads/detail/ErrorNames.h"

namespace sc {

// The names registered here are also the command-line keys in Setters, so a new field needs an
// entry in both lists, plus a check in Validate if its values are limited.
void AdsSimulatorSettings::Reflect(Reflector<AdsSimulatorSettings>& r) {
  using S = AdsSimulatorSettings;
  r.Field("fill", &S::fill)
      .Field("loadLatency", &S::loadLatency)
      .Field("initLatency", &S::initLatency)
      .Field("showDuration", &S::showDuration)
      .Field("completion", &S::completion)
      .Field("loadFailure", &S::loadFailure)
      .Field("loadError", &S::loadError)
      .Field("loadMessage", &S::loadMessage)
      .Field("showFailure", &S::showFailure)
      .Field("showError", &S::showError)
      .Field("showMessage", &S::showMessage)
      .Field("initFails", &S::initFails)
      .Field("initError", &S::initError)
      .Field("initMessage", &S::initMessage)
      .Field("online", &S::online)
      .Field("offlineFor", &S::offlineFor)
      .Field("randomState", &S::randomState)
      .Field("threads", &S::threads)
      .Field("autoClose", &S::autoClose)
      .Field("lockstep", &S::lockstep)
      .Field("bannerPlacement", &S::bannerPlacement);
}

namespace {

using Error = std::optional<std::string>;
using Setter = std::function<Error(AdsSimulatorSettings&, std::string_view)>;

// Like the other parsers here, returns nothing on success and the reason on refusal, and writes
// `out` only on success.
Error ParseFloat(std::string_view text, float min, float max, float& out) {
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Characters left after the number are an error, so "0.5s" is refused. The range test is negated
  // as a whole because from_chars accepts "nan", and a NaN fails both comparisons.
  if (ec != std::errc() || end != text.data() + text.size() || !(value >= min && value <= max))
    return "expected a number from " + std::to_string(min) + " to " + std::to_string(max);
  out = value;
  return std::nullopt;
}

Error ParseBool(std::string_view text, bool& out) {
  if (text == "1" || text == "true") {
    out = true;
  } else if (text == "0" || text == "false") {
    out = false;
  } else {
    return std::string("expected 1, 0, true or false");
  }
  return std::nullopt;
}

// The limits must fit T, because the checked value is narrowed with a plain cast: randomState
// allows 0 to 0xffffffff for its uint32_t.
template <class T>
Error ParseInt(std::string_view text, long long min, long long max, T& out) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
    return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  out = static_cast<T>(value);
  return std::nullopt;
}

// The match is exact, including case; a miss puts the accepted names in the message.
Error ParseName(std::string_view text, const std::vector<std::string_view>& names,
                std::string& out) {
  if (std::find(names.begin(), names.end(), text) == names.end()) {
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    return "expected one of " + list;
  }
  out = std::string(text);
  return std::nullopt;
}

// Binds a member pointer, not an object, so the same setter can run on Parse's scratch settings
// and later on the real ones.
Setter Chance(float AdsSimulatorSettings::*field) {
  return [field](AdsSimulatorSettings& s, std::string_view v) {
    return ParseFloat(v, 0.f, 1.f, s.*field);
  };
}
// The upper limit is one day in seconds. Validate repeats this range and the one in Chance, so
// change them together.
Setter Seconds(float AdsSimulatorSettings::*field) {
  return [field](AdsSimulatorSettings& s, std::string_view v) {
    return ParseFloat(v, 0.f, 86400.f, s.*field);
  };
}
Setter Flag(bool AdsSimulatorSettings::*field) {
  return [field](AdsSimulatorSettings& s, std::string_view v) { return ParseBool(v, s.*field); };
}
Setter Text(std::string AdsSimulatorSettings::*field) {
  return [field](AdsSimulatorSettings& s, std::string_view v) -> Error {
    if (v.empty()) return std::string("expected a non-empty text");
    s.*field = std::string(v);
    return std::nullopt;
  };
}
// The setter holds its own copy of the list, but the entries are views, so the characters behind
// them must live as long as the table.
Setter Named(std::string AdsSimulatorSettings::*field, std::vector<std::string_view> names) {
  return [field, names](AdsSimulatorSettings& s, std::string_view v) {
    return ParseName(v, names, s.*field);
  };
}

// Built on the first call and never deleted, so the returned reference stays valid until the
// process ends.
const std::vector<std::pair<std::string_view, Setter>>& Setters() {
  using S = AdsSimulatorSettings;
  static const auto* table = new std::vector<std::pair<std::string_view, Setter>>{
      {"fill", Chance(&S::fill)},
      {"loadLatency", Seconds(&S::loadLatency)},
      {"initLatency", Seconds(&S::initLatency)},
      {"showDuration", Seconds(&S::showDuration)},
      {"completion", Chance(&S::completion)},
      {"loadFailure", Chance(&S::loadFailure)},
      {"loadError", Named(&S::loadError, detail::LoadErrorNames())},
      {"loadMessage", Text(&S::loadMessage)},
      {"showFailure", Chance(&S::showFailure)},
      {"showError", Named(&S::showError, detail::ShowErrorNames())},
      {"showMessage", Text(&S::showMessage)},
      {"initFails", Flag(&S::initFails)},
      {"initError", Named(&S::initError, detail::InitErrorNames())},
      {"initMessage", Text(&S::initMessage)},
      {"online", Flag(&S::online)},
      {"offlineFor", Seconds(&S::offlineFor)},
      {"randomState",
       [](S& s, std::string_view v) { return ParseInt(v, 0, 0xffffffffLL, s.randomState); }},
      {"threads", [](S& s, std::string_view v) { return ParseInt(v, 1, 16, s.threads); }},
      {"autoClose", Flag(&S::autoClose)},
      {"lockstep", Flag(&S::lockstep)},
      {"bannerPlacement", Text(&S::bannerPlacement)},
  };
  return *table;
}

// One checked setting, its network prefix already cut from the key. It owns its strings because
// stored overrides outlive the text they came from.
struct Pair {
  AdsSimulatorSettings::Network network;
  std::string key;
  std::string value;
};

// Splits and checks the whole text before anything is applied.
Error Parse(std::string_view text, std::vector<Pair>& out) {
  using N = AdsSimulatorSettings::Network;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ',' || text[i] == ' ' || text[i] == '\t')) ++i;
    // Reached after trailing separators. Text that is empty or holds only separators therefore
    // gives no pairs and no error.
    if (i >= text.size()) break;
    // A value ends at the next separator and cannot contain one: "loadMessage=No advert" becomes
    // two items, and the second fails because it has no '='.
    size_t end = i;
    while (end < text.size() && text[end] != ',' && text[end] != ' ' && text[end] != '\t') ++end;
    std::string_view item = text.substr(i, end - i);
    i = end;
    size_t eq = item.find('=');
    if (eq == std::string_view::npos)
      return "ads setting '" + std::string(item) + "': expected key=value";
    // The first '=' divides the item, so a value may itself contain '='.
    std::string_view key = item.substr(0, eq), value = item.substr(eq + 1);
    N network = N::Any;
    if (key.starts_with("googleads.")) {
      network = N::GoogleAds;
      // The count is the length of the prefix just matched, 10 here and 9 below:
      // "videoads.completion=0" leaves the key "completion" for VideoAds.
      key.remove_prefix(10);
    } else if (key.starts_with("videoads.")) {
      network = N::VideoAds;
      key.remove_prefix(9);
    }
    const auto& table = Setters();
    auto it = std::find_if(table.begin(), table.end(), [&](auto& e) { return e.first == key; });
    if (it == table.end()) return "ads setting '" + std::string(item) + "': unknown key";
    // The setter runs on a throwaway object just to learn whether it accepts the value. After an
    // error `out` may still hold the earlier good pairs, so callers must discard it.
    AdsSimulatorSettings probe;
    if (Error e = it->second(probe, value)) return "ads setting '" + std::string(item) + "': " + *e;
    out.push_back({network, std::string(key), std::string(value)});
  }
  return std::nullopt;
}

// Pairs take effect in list order, so the last one wins, prefixed or not: "videoads.fill=0,fill=1"
// leaves both networks at 1.
void ApplyPairs(AdsSimulatorSettings& s, AdsSimulatorSettings::Network network,
                const std::vector<Pair>& pairs) {
  using N = AdsSimulatorSettings::Network;
  for (const Pair& p : pairs) {
    if (p.network != N::Any && p.network != network) continue;
    // The setter's result can be ignored because Parse has already run it on this value, and
    // acceptance does not depend on the target object.
    for (const auto& [key, setter] : Setters())
      if (key == p.key) setter(s, p.value);
  }
}

// `lock` guards `pairs`, which grows with each Apply that parses and is emptied by ClearOverrides.
struct Overrides {
  std::mutex lock;
  std::vector<Pair> pairs;
};
Overrides& StoredOverrides() {
  static Overrides* o = new Overrides;
  return *o;
}

}  // namespace

std::optional<std::string> AdsSimulatorSettings::Validate() const {
  // A NaN fails these comparisons too, so it is reported as out of range.
  auto chance = [](float v) { return v >= 0.f && v <= 1.f; };
  auto seconds = [](float v) { return v >= 0.f && v <= 86400.f; };
  auto named = [](const std::string& v, const std::vector<std::string_view>& names) {
    return std::find(names.begin(), names.end(), v) != names.end();
  };
  const std::pair<bool, const char*> checks[] = {
      {chance(fill), "fill must be from 0 to 1"},
      {chance(completion), "completion must be from 0 to 1"},
      {chance(loadFailure), "loadFailure must be from 0 to 1"},
      {chance(showFailure), "showFailure must be from 0 to 1"},
      {seconds(loadLatency), "loadLatency must be from 0 to 86400 seconds"},
      {seconds(initLatency), "initLatency must be from 0 to 86400 seconds"},
      {seconds(showDuration), "showDuration must be from 0 to 86400 seconds"},
      {seconds(offlineFor), "offlineFor must be from 0 to 86400 seconds"},
      {threads >= 1 && threads <= 16, "threads must be from 1 to 16"},
      {named(loadError, detail::LoadErrorNames()), "loadError is not a known load error"},
      {named(showError, detail::ShowErrorNames()), "showError is not a known show error"},
      {named(initError, detail::InitErrorNames()), "initError is not a known initialisation error"},
      {!bannerPlacement.empty(), "bannerPlacement must not be empty"},
  };
  // Table order decides which problem is reported when there are several.
  for (const auto& [ok, why] : checks)
    if (!ok) return std::string(why);
  return std::nullopt;
}

// Works on the caller's object alone: the stored overrides and the running simulators are not
// touched.
std::optional<std::string> AdsSimulatorSettings::ApplyTo(AdsSimulatorSettings& settings,
                                                         Network network, std::string_view text) {
  std::vector<Pair> pairs;
  if (Error e = Parse(text, pairs)) return e;
  ApplyPairs(settings, network, pairs);
  return std::nullopt;
}

std::optional<std::string> AdsSimulatorSettings::Apply(std::string_view text) {
  std::vector<Pair> pairs;
  if (Error e = Parse(text, pairs)) return e;
  {
    Overrides& o = StoredOverrides();
    std::lock_guard guard(o.lock);
    // New pairs go behind the older ones so that they win when WithOverrides replays the list.
    o.pairs.insert(o.pairs.end(), pairs.begin(), pairs.end());
  }
  // Lays just the new pairs over the settings in force, so other current values stay as they are.
  AdsSimulatorSettings google = GoogleAdsSimulator::settings();
  ApplyPairs(google, Network::GoogleAds, pairs);
  GoogleAdsSimulator::settings(google);
  AdsSimulatorSettings video = VideoAdsSimulator::settings();
  ApplyPairs(video, Network::VideoAds, pairs);
  VideoAdsSimulator::settings(video);
  return std::nullopt;
}

AdsSimulatorSettings AdsSimulatorSettings::WithOverrides(AdsSimulatorSettings base,
                                                         Network network) {
  Overrides& o = StoredOverrides();
  std::lock_guard guard(o.lock);
  ApplyPairs(base, network, o.pairs);
  return base;
}

// Forgets the stored pairs only; values already applied to a simulator stay until it is given new
// settings.
void AdsSimulatorSettings::ClearOverrides() {
  Overrides& o = StoredOverrides();
  std::lock_guard guard(o.lock);
  o.pairs.clear();
}

}  // namespace sc
