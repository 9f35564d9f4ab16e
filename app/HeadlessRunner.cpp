/*
 * Turns command-line arguments into a RunnerOptions, starts the game from it, and runs it without
 * a window, either live or as the playback of a recording. Both the headless loop and the windowed
 * one go through StartGame, tick the engine once per frame, and end in FinishGame, which shuts the
 * engine down and prints the summary. The values the save held at the start sit in one shared slot
 * that StartGame fills and TakeRecording copies into a recording. TakeRecording has to run before
 * FinishGame, because the end state is captured from the live game.
 */
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <random>
#include <string_view>

#include "app/Autoplay.h"
#include "app/CommitLog.h"
#include "app/Replay.h"
#include "content/Content.h"
#include "content/city/City.h"
#include "content/ui/SettingsScreen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/JsonlAnalytics.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "engine/services/Platform.h"
#include "engine/services/SimulatedStore.h"
#include "engine/services/SqliteStore.h"
#include "engine/services/ads/AdsSimulatorSettings.h"
#include "engine/ui/Canvas.h"
#include "game/core/Loading.h"

namespace sc::app {
namespace {

// Taken while the program starts (before main), so a cold start counts loading the binary's
// own data and registering the content too.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

// The longest run asked for by --frames or --seconds: about 19 days of game time at 60 frames
// a second, well inside the int frame counters.
constexpr int kMaxFrames = 100'000'000;

// A whole number in [low, high], digits only (a '-' for a signed T): no spaces, no '+', no
// fraction or exponent, nothing after it.
template <typename T>
bool ParseWhole(std::string_view text, T low, T high, T& value) {
  // from_chars stops at the first character it cannot use, so comparing end with the end of the
  // text is what rejects "12x". Empty text and numbers too large for T come back as an error code,
  // and an unsigned T takes no minus sign. The caller's value is written only on success.
  T parsed{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high)
    return false;
  value = parsed;
  return true;
}

// A finite decimal number taking the whole text.
bool ParseFinite(std::string_view text, double& value) {
  // from_chars also reads "inf" and "nan" as numbers, which is why isfinite is tested on top of
  // the error code. An exponent is accepted here, unlike in ParseWhole: "1e3" gives 1000.
  double parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

}  // namespace

// The limits and defaults in this text are typed by hand. A change to a range or a mode name in
// ParseRunnerOptions, or to a default in RunnerOptions, has to be repeated here.
const char* UsageText() {
  return "usage: shiftcity [options]\n"
         "  --headless          no window, no GL, no sound: fixed steps as fast as possible\n"
         "  --autoplay          a scripted player drives the game (window or headless)\n"
         "  --play MODE         autoplay that plays the career (its levels and bosses) or\n"
         "                      buys and plays freeplay, or plays race mode (race), or\n"
         "                      changes every setting on the settings screen (settings)\n"
         "                      answers the pop-ups, shop and pause (popups, popups-again)\n"
         "                      takes three penalties in the gameplay scene (football)\n"
         "                      goes round menus, city shapes and races for the whole run\n"
         "                      and logs memory and object counts each minute (soak)\n"
         "                      enters and leaves each activity of the city (activities)\n"
         "  --scene NAME        the first scene (default: the content's first scene)\n"
         "  --frames N          stop after N frames (headless default 600)\n"
         "  --seconds S         stop after S seconds of game time\n"
         "  --screenshot FILE   render the frames, write FILE as PNG, exit (default 30 frames)\n"
         "  --size WxH          window size in pixels (default 1280x720)\n"
         "  --fullscreen        fill the screen\n"
         "  --mute              no sound\n"
         "  --no-vsync          do not wait for the display between frames\n"
         "  --show-help         start with the controls overlay shown (F1 toggles it)\n"
         "  --graphics LEVEL    low, medium or high for this run (default: the saved setting)\n"
         "  --skinning WHERE    gpu (default) or cpu: where characters are skinned\n"
         "  --tap NAME[@FRAME]  tap the UI object NAME at FRAME (default 10); may repeat\n"
         "  --save DIR          the save folder\n"
         "  --set KEY=VALUE     write a whole-number value into the save before the game\n"
         "                      starts (a save as a player's stood); may repeat\n"
         "  --until TEXT        headless: end the run once a log line contains TEXT\n"
         "  --list-scenes       print the game's scene names and exit\n"
         "  --ads K=V,...       ad simulator settings (fill=0.5, online=0, ...)\n"
         "  --store OUTCOMES    the simulated store's answers in turn, the last repeating:\n"
         "                      buy, fail, cancel (e.g. buy,fail,cancel; latency=0.2)\n"
         "  --random-state N    repeatable random sequences (the run's random state)\n"
         "  --record FILE       write the run's random state, input and end state (in the\n"
         "                      window too: fixed 1/60 s steps, the window's size kept)\n"
         "  --replay FILE       headless: play a recording back and compare its end state\n"
         "  --commit-log FILE   log every commit of the save to FILE (the crash test)\n"
         "  --check-save DIR    check the save in DIR against --commit-log FILE, then exit\n";
}

// Reads the arguments from left to right and stops at the first bad one, returning nullopt with
// the reason in error. A repeated option overwrites its earlier value, except --tap and --set,
// which add up in the order given. Rules that involve two options are checked after the loop, so
// the order on the command line does not matter to them.
std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args,
                                                std::string& error) {
  RunnerOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the current option and moves i onto it, so the loop does not read
    // it again as an option. The next argument is taken whatever it looks like, even when it
    // starts with dashes. At the end of the list it sets error and returns false, and the caller
    // only has to return nullopt.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--play") {
      if (!value(o.play)) return std::nullopt;
      if (o.play != "career" && o.play != "freeplay" && o.play != "race" && o.play != "settings" &&
          o.play != "popups" && o.play != "popups-again" && o.play != "football" &&
          o.play != "soak" && o.play != "activities") {
        error =
            "--play needs career, freeplay, race, settings, popups, popups-again, football, "
            "soak or activities, not '" +
            o.play + "'";
        return std::nullopt;
      }
      // A play mode is a kind of autoplay, so --play works without --autoplay beside it.
      o.autoplay = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else if (a == "--show-help") {
      o.showHelp = true;
    } else if (a == "--screenshot") {
      if (!value(v)) return std::nullopt;
      o.screenshot = v;
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      // The text is split at the first x, and ParseWhole must use up both halves. "1280x720" gives
      // 1280 and 720, while "1280x720x2" fails because "720x2" is not all digits.
      const auto x = v.find_first_of("xX");
      const std::string_view text = v;
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseWhole(text.substr(0, x), 64, 16384, w) ||
          !ParseWhole(text.substr(x + 1), 64, 16384, h)) {
        error = "--size needs WIDTHxHEIGHT (64..16384 each), not '" + v + "'";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--tap") {
      if (!value(v)) return std::nullopt;
      // The last '@' separates the frame, so a name may itself contain one: "a@b@50" taps "a@b" at
      // frame 50. Without an '@', rfind gives npos, substr then returns the whole text, and the
      // frame stays 10.
      auto at = v.rfind('@');
      std::string object = v.substr(0, at);
      int frame = 10;
      if (at != std::string::npos) {
        if (!ParseWhole(std::string_view(v).substr(at + 1), 0, kMaxFrames, frame)) {
          error = "--tap needs NAME or NAME@FRAME with FRAME a whole number from 0 to " +
                  std::to_string(kMaxFrames) + ", not '" + v + "'";
          return std::nullopt;
        }
      }
      if (object.empty()) {
        error = "--tap needs the name of a UI object";
        return std::nullopt;
      }
      // The first tap fills tapObject and tapFrame and each further one goes to laterTaps, so code
      // that wants all the taps has to read both places. An empty tapObject means that there is no
      // tap yet, which is why empty names are refused above.
      if (o.tapObject.empty()) {
        o.tapObject = std::move(object);
        o.tapFrame = frame;
      } else {
        o.laterTaps.emplace_back(std::move(object), frame);
      }
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      int frames = 0;
      if (!ParseWhole(std::string_view(v), 1, kMaxFrames, frames)) {
        error = "--frames needs a whole number from 1 to " + std::to_string(kMaxFrames) +
                ", not '" + v + "'";
        return std::nullopt;
      }
      o.frames = frames;
    } else if (a == "--seconds") {
      if (!value(v)) return std::nullopt;
      // The loops turn seconds into a frame count rounded to the nearest frame; it must come
      // to at least one frame and fit the counters.
      double seconds = 0;
      const bool parsed = ParseFinite(v, seconds);
      // The same sum as in FrameCount, before the cut to int. At 1/60 s a step, 2 seconds give
      // 120.5, cut to 120 frames; 0.01 gives 1.1, one frame; 0.001 gives 0.56 and is refused. The
      // upper bound is kMaxFrames + 1 because the fraction is dropped later, so anything below it
      // still ends at kMaxFrames or less.
      const double frames = seconds / o.frameSeconds + 0.5;
      if (!parsed || frames < 1 || frames >= kMaxFrames + 1.0) {
        error = "--seconds needs a time that lasts 1 to " + std::to_string(kMaxFrames) +
                " frames of 1/60 s, not '" + v + "'";
        return std::nullopt;
      }
      o.seconds = seconds;
    } else if (a == "--random-state") {
      if (!value(v)) return std::nullopt;
      uint32_t state = 0;
      if (!ParseWhole(std::string_view(v), uint32_t{0}, UINT32_MAX, state)) {
        error = "--random-state needs a whole number from 0 to " + std::to_string(UINT32_MAX) +
                ", not '" + v + "'";
        return std::nullopt;
      }
      o.randomState = state;
    } else if (a == "--graphics") {
      if (!value(o.graphics)) return std::nullopt;
      if (o.graphics != "low" && o.graphics != "medium" && o.graphics != "high") {
        error = "--graphics needs low, medium or high, not '" + o.graphics + "'";
        return std::nullopt;
      }
    } else if (a == "--skinning") {
      if (!value(v)) return std::nullopt;
      if (v != "gpu" && v != "cpu") {
        error = "--skinning needs gpu or cpu, not '" + v + "'";
        return std::nullopt;
      }
      o.gpuSkinning = v == "gpu";
    } else if (a == "--ads") {
      if (!value(o.adsSettings)) return std::nullopt;
    } else if (a == "--store") {
      if (!value(o.storeSettings)) return std::nullopt;
      // This parse only finds mistakes early, and its result is thrown away. The options keep the
      // text, and StartGame parses it again to build the store. The --ads text gets no such check
      // here, so a mistake in it shows up only when StartGame applies it.
      SimulatedStoreSettings check;
      if (auto why = SimulatedStoreSettings::Parse(o.storeSettings, check)) {
        error = "--store: " + *why;
        return std::nullopt;
      }
    } else if (a == "--set") {
      if (!value(v)) return std::nullopt;
      const auto eq = v.find('=');
      // With no '=' the key becomes empty, so keyOk is false and the || below skips ParseWhole,
      // whose eq + 1 would have wrapped round to 0. Only the first '=' splits: "A=1=2" leaves
      // "1=2" as the value, which is not a whole number and is refused.
      const std::string key = v.substr(0, eq == std::string::npos ? 0 : eq);
      // The character is taken as unsigned char because isalnum is undefined for negative values,
      // which bytes above 127 have where char is signed.
      const bool keyOk = !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '.';
      });
      SavedValue saved{key};
      if (!keyOk ||
          !ParseWhole(std::string_view(v).substr(eq + 1), INT32_MIN, INT32_MAX, saved.intValue)) {
        error =
            "--set needs KEY=VALUE (a key of letters, digits, '_' or '.', a whole number), "
            "not '" +
            v + "'";
        return std::nullopt;
      }
      o.setValues.push_back(std::move(saved));
    } else if (a == "--until") {
      if (!value(o.until)) return std::nullopt;
      if (o.until.empty()) {
        error = "--until needs the text of a log line to stop at";
        return std::nullopt;
      }
    } else if (a == "--save") {
      if (!value(v)) return std::nullopt;
      o.saveFolder = v;
    } else if (a == "--record" || a == "--replay" || a == "--commit-log" || a == "--check-save") {
      // These four options differ only in the member they fill. The chained conditional below
      // yields the member itself, not a copy, so the assignment lands in the options.
      if (!value(v)) return std::nullopt;
      (a == "--record"       ? o.record
       : a == "--replay"     ? o.replay
       : a == "--commit-log" ? o.commitLog
                             : o.checkSave) = v;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  if (o.frames && o.seconds) {
    error = "give --frames or --seconds, not both";
    return std::nullopt;
  }
  if (o.replay && !o.headless) {
    error = "--replay needs --headless";
    return std::nullopt;
  }
  if (o.record && o.replay) {
    error = "give --record or --replay, not both";
    return std::nullopt;
  }
  if (o.checkSave && !o.commitLog) {
    error = "--check-save needs --commit-log FILE";
    return std::nullopt;
  }
  if (o.headless && o.screenshot) {
    error = "--screenshot needs the window; it cannot be combined with --headless";
    return std::nullopt;
  }
  return o;
}

// Mixes the clock's tick count with a random_device value and keeps the low 32 bits, so each call
// may give another state. A caller that must know the state afterwards, as for a recording, has to
// store the result in its options before StartGame.
uint32_t FreshRandomState() {
  return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                               std::random_device{}());
}

namespace {

// The single place where the opened values live, shared by StartGame, RetakeOpenedValues and
// OpenedValues. OpenedValues hands out a reference to it, so a later retake changes what an
// earlier caller sees.
std::vector<SavedValue>& OpenedSlot() {
  static std::vector<SavedValue> values;
  return values;
}

}  // namespace

const std::vector<SavedValue>& OpenedValues() { return OpenedSlot(); }
// The windowed run calls this after loading the graphics quality, which may save a chosen preset.
// Without it a recording would start from values older than those the game really ran with.
void RetakeOpenedValues() { OpenedSlot() = KeyValueStore::Current().Snapshot(); }

// Screen and Canvas each keep a size of their own, and both have to agree. The window loop calls
// this every drawn frame, so each setter is called only when its size differs.
void SetScreenSize(int width, int height) {
  if (Screen::width() != width || Screen::height() != height) Screen::SetResolution(width, height);
  const Vector2 size{static_cast<float>(width), static_cast<float>(height)};
  if (Canvas::screenSize() != size) Canvas::screenSize(size);
}

void ListScenes(std::ostream& out) {
  content::RegisterAll();
  for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
    out << SceneManager::GetSceneNameByBuildIndex(i) << "\n";
}

// Called once after each frame, counting from 0, until it has printed its line or given up. Frame
// 0 is measured from the program's start, since last_ has no value yet; later frames are measured
// from the previous call. Time is added to the loading screen's share when that screen is up at
// the end of the frame.
void ColdStartClock::AfterFrame(int frame, std::ostream& out) {
  if (done_) return;
  const auto now = std::chrono::steady_clock::now();
  const double sinceLast =
      std::chrono::duration<double>(now - (frame > 0 ? last_ : kProcessStart)).count();
  last_ = now;
  const std::string& scene = SceneManager::GetActiveScene().name();
  // Only the way in counts: the splash, then the menu. A first run's opening cutscenes are
  // designed time too, and a menu reached back from a level is no start.
  if (scene == "Gameplay" || scene == "Race" || scene == "Desert") {
    done_ = true;
    return;
  }
  Loading* loading = Loading::Inst();
  const bool loadingShown = loading && loading->gameObject()->activeSelf();
  if (loadingShown) loadingSeconds_ += sinceLast;
  // Returning here leaves done_ false, so the count goes on with the next frame. Once the menu is
  // up with no loading screen over it, the result is printed: with 4.0 s since the start and 2.5 s
  // of loading, the line says 1.5 s.
  if (scene != "MainMenu" || loadingShown) return;
  done_ = true;
  const double wall = std::chrono::duration<double>(now - kProcessStart).count();
  out << "cold start: first main-menu frame " << wall - loadingSeconds_
      << " s after the program started, not counting the loading screen's " << loadingSeconds_
      << " s (frame " << frame + 1 << ")\n";
}

// Sets up the services in the order they depend on each other: content and random state, save
// store, --set values, ad and store simulators, start-up hooks, and last the first scene. On a bad
// setting or an unknown scene it prints the reason to out and returns false, and the callers then
// end with exit code 1.
bool StartGame(const RunnerOptions& options, std::ostream& out) {
  content::RegisterAll();
  // A state made up here is not kept anywhere, so the recording runs fill randomState themselves
  // beforehand.
  Random::InitState(options.randomState.value_or(FreshRandomState()));

  // Starting values win over memoryStore, and both win over a save folder. The first two keep the
  // save in memory and leave the analytics backend as it is, so a replay does not touch the
  // player's files.
  if (options.startValues) {
    auto store = std::make_unique<MemoryStore>();
    for (const SavedValue& v : *options.startValues) {
      if (v.isFloat)
        store->SetFloat(v.key, v.floatValue);
      else
        store->SetInt(v.key, v.intValue);
    }
    KeyValueStore::SetCurrent(std::move(store));
  } else if (options.memoryStore) {
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
  } else {
    // Not value_or: the default folder is created when it is computed, so it is computed only
    // when it is the one in use.
    std::filesystem::path folder =
        options.saveFolder ? *options.saveFolder : SqliteStore::DefaultFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    auto store = std::make_unique<SqliteStore>(folder);
    if (options.commitLog) {
      KeyValueStore::SetCurrent(
          std::make_unique<CommitLoggingStore>(std::move(store), *options.commitLog));
    } else {
      KeyValueStore::SetCurrent(std::move(store));
    }
    Analytics::SetCurrent(std::make_unique<JsonlAnalytics>(folder / JsonlAnalytics::kFileName));
  }

  // The values go through whichever store was just installed, so with --commit-log this commit is
  // logged like the game's own. When a key is given twice, the later value stands.
  if (!options.setValues.empty()) {
    KeyValueStore& saved = KeyValueStore::Current();
    for (const SavedValue& v : options.setValues) saved.SetInt(v.key, v.intValue);
    saved.Commit();
  }
  // Taken after the --set values are written, so a recording carries them in its start and the
  // replay needs no --set of its own.
  OpenedSlot() = KeyValueStore::Current().Snapshot();

  // The ad simulators' settings apply before the game's start-up hooks bring the networks up.
  if (!options.adsSettings.empty()) {
    if (auto error = AdsSimulatorSettings::Apply(options.adsSettings)) {
      out << "error: --ads: " << *error << "\n";
      return false;
    }
  }
  {
    SimulatedStoreSettings store;
    if (auto error = SimulatedStoreSettings::Parse(options.storeSettings, store)) {
      out << "error: --store: " << *error << "\n";
      return false;
    }
    Store::SetBackend(std::make_unique<SimulatedStore>(store));
  }
  content::InstallStartupHooks();

  std::string scene = options.scene.empty() ? content::FirstScene() : options.scene;
  if (!SceneManager::LoadSceneAsync(scene)) {
    out << "error: no scene named '" << scene << "'\n";
    return false;
  }
  return true;
}

// Collects what a replay needs to repeat the run and what it compares at the end. The scene is
// stored as it was asked for; an empty one makes the replay begin at the content's first scene
// too. The recorder's events and log are taken out of it, so this is called once, after capturing
// has stopped.
ReplayFile TakeRecording(const RunnerOptions& run, ReplayRecorder& recorder, int frames,
                         std::vector<ReplayScreen> screens) {
  ReplayFile recording;
  recording.build = BuildId();
  recording.scene = run.scene;
  recording.play = run.play;
  recording.ads = run.adsSettings;
  recording.frames = frames;
  recording.frameSeconds = run.frameSeconds;
  recording.randomState = run.randomState.value_or(0);
  recording.layout = content::city::kGameplayLayout;
  recording.start = OpenedValues();
  recording.events = recorder.TakeEvents();
  recording.screens = std::move(screens);
  recording.end = CaptureEnd();
  recording.end.log = recorder.TakeLog();
  return recording;
}

bool SaveRecording(const ReplayFile& recording, const std::filesystem::path& path,
                   std::ostream& out) {
  std::string error;
  if (!WriteReplay(recording, path, error)) {
    out << "error: --record: " << error << "\n";
    return false;
  }
  out << "recorded: " << path.string() << " (" << recording.events.size()
      << " input events, random state " << recording.randomState << ")\n";
  return true;
}

// The time, scene and settings are read before Engine::Shutdown, while the game they describe
// still exists. The error count is read after it. As an example of the ratio, 10 simulated seconds
// run in 0.5 s of wall time print 20; a wall time of zero prints 0 instead of dividing by it.
void FinishGame(int frames, double wallSeconds, std::ostream& out) {
  double simulated = Time::unscaledTimeAsDouble();
  std::string active = SceneManager::GetActiveScene().name();
  const std::string settings = content::DescribeAppliedSettings();
  Engine::Shutdown();

  out << "frames: " << frames << "\n";
  out << "simulated_s: " << simulated << "\n";
  out << "wall_s: " << wallSeconds << "\n";
  out << "speed_ratio: " << (wallSeconds > 0 ? simulated / wallSeconds : 0.0) << "\n";
  out << "scene: " << active << "\n";
  out << "log_errors: " << Log::errorCount() << "\n";
  out << "settings: " << settings << "\n";
}

namespace {

// Seconds win if both are set, though the parser refuses that pair. Adding 0.5 before the cut
// rounds to the nearest frame, so a quotient that falls just under 120 still gives 120.
int FrameCount(const RunnerOptions& options) {
  int frames = options.frames.value_or(600);
  if (options.seconds) frames = static_cast<int>(*options.seconds / options.frameSeconds + 0.5);
  return frames;
}

// Positions may differ by this much in metres and still count as the same end: float noise.
constexpr float kPositionTolerance = 1e-3f;

// Plays a recording in a fresh game and compares the two ends. It returns 0 on a match, 1 when the
// game does not start or the ends differ, and 2 when the recording cannot be read.
int Replay(const RunnerOptions& options, std::ostream& out) {
  std::string error;
  std::optional<ReplayFile> recording = ReadReplay(*options.replay, error);
  if (!recording) {
    out << "replay: " << error << "\n";
    return 2;
  }
  // The run is built from the recording, not from the command line: only the skinning choice is
  // taken over from options. A --save, --set or --random-state given next to --replay therefore
  // has no effect.
  RunnerOptions run;
  run.headless = true;
  run.scene = recording->scene;
  run.frames = recording->frames;
  run.frameSeconds = recording->frameSeconds;
  run.randomState = recording->randomState;
  run.adsSettings = recording->ads;
  run.gpuSkinning = options.gpuSkinning;
  run.startValues = recording->start;
  if (!StartGame(run, out)) return 1;
  SkinnedMeshRenderer::skinOnGpu(run.gpuSkinning);

  ReplayRecorder log;
  ReplayPlayer player(recording->events);
  size_t screen = 0;
  // Frame -1 stands for input made before the first tick. RunHeadless captures under the same
  // number while it builds its Autoplay.
  player.BeforeFrame(-1);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < recording->frames; ++i) {
    // Applies each size change due by frame i before that frame's tick, as the window loop does.
    // The index only moves forward, so the list has to be in frame order. A headless recording has
    // no entries, and the size is then left alone.
    for (; screen < recording->screens.size() && recording->screens[screen].frame <= i; ++screen)
      SetScreenSize(recording->screens[screen].width, recording->screens[screen].height);
    player.BeforeFrame(i);
    log.InFrame(true);
    Engine::Tick(run.frameSeconds);
    log.InFrame(false);
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The end state and log are taken before FinishGame shuts the engine down; the comparison
  // afterwards works on these copies.
  ReplayEnd end = CaptureEnd();
  end.log = log.TakeLog();
  FinishGame(recording->frames, wall, out);

  std::string difference = CompareEnds(recording->end, end, kPositionTolerance);
  // A different city layout fails the replay even when the ends agree, but a difference already
  // found is the one reported.
  if (recording->layout != content::city::kGameplayLayout && difference.empty()) {
    difference = "the city's layout number is " + std::to_string(content::city::kGameplayLayout) +
                 ", the recording's " + std::to_string(recording->layout);
  }
  if (difference.empty()) {
    out << "replay: matches the recording (" << recording->frames << " frames, " << end.saved.size()
        << " saved values, " << end.positions.size() << " positions, " << end.log.size()
        << " log lines)\n";
    return 0;
  }
  // The build number alone never fails a replay. It only picks the message, so the reader can tell
  // a changed program from a run that does not repeat itself within one build.
  if (recording->build != BuildId()) {
    out << "replay: does not match: recorded by build " << recording->build << ", this is build "
        << BuildId() << "; first difference: " << difference << "\n";
  } else {
    out << "replay: does not match the recording of this same build (" << BuildId()
        << "); first difference: " << difference << "\n";
  }
  return 1;
}

}  // namespace

// Runs the frames as fast as they can be computed, each with the same step of game time. It
// returns 1 when the start fails or a recording cannot be written, and otherwise 0, even if errors
// were logged; those appear in the summary as log_errors.
int RunHeadless(const RunnerOptions& options, std::ostream& out) {
  if (options.replay) return Replay(options, out);
  RunnerOptions run = options;
  // A recording needs the random state it ran with, even when none was asked for.
  if (run.record && !run.randomState) run.randomState = FreshRandomState();
  if (!StartGame(run, out)) return 1;
  // Nothing is drawn headless: characters pose their bones and bounds only, unless
  // `--skinning cpu` asks for the vertex work as the fallback renderer does it.
  SkinnedMeshRenderer::skinOnGpu(run.gpuSkinning);

  const int frames = FrameCount(run);
  std::unique_ptr<ReplayRecorder> recorder;
  if (run.record) recorder = std::make_unique<ReplayRecorder>();
  // The recorder is listening while Autoplay is constructed, so input made there is kept as frame
  // -1.
  if (recorder) recorder->CaptureBefore(-1);
  Autoplay driver(run);
  if (recorder) recorder->StopCapture();
  ColdStartClock coldStart;
  // Set by the log's sink, read between frames on this thread.
  std::atomic<bool> untilSeen{false};
  // The sink is added after StartGame and the driver's construction, so lines logged during those
  // do not end the run. It holds references to untilSeen and run, which are locals, and so it is
  // removed right after the loop. The -1 means that no sink was added.
  const int untilSink =
      run.until.empty() ? -1 : Log::AddSink([&untilSeen, &run](LogLevel, std::string_view line) {
        if (line.find(run.until) != std::string_view::npos) untilSeen = true;
      });
  auto start = std::chrono::steady_clock::now();
  int ran = 0;
  for (int i = 0; i < frames; ++i) {
    // Capture covers only what the driver does before the tick. During the tick it is off and
    // InFrame is on, the same bracket Replay puts around its own tick, so both logs cover the same
    // part of a frame.
    if (recorder) recorder->CaptureBefore(i);
    driver.BeforeFrame(i);
    if (recorder) {
      recorder->StopCapture();
      recorder->InFrame(true);
    }
    Engine::Tick(run.frameSeconds);
    if (recorder) recorder->InFrame(false);
    coldStart.AfterFrame(i, out);
    // Counts finished frames, so a stop during i = 41 is reported as frame 42. A recording stores
    // this number rather than the one asked for, and its replay ends at the same frame.
    ++ran;
    // The game asked to close (the exit pop-up's leave button): the run ends with this frame.
    if (Platform::quitRequested()) {
      out << "quit: the game asked to close at frame " << ran << "\n";
      break;
    }
    if (untilSeen) {
      out << "until: '" << run.until << "' logged at frame " << ran << "\n";
      break;
    }
  }
  if (untilSink >= 0) Log::RemoveSink(untilSink);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  driver.Finish();
  std::optional<ReplayFile> recording;
  // Built after the driver has finished and before the shutdown, but written only after the
  // summary. The screen list is empty because this loop never changes the size.
  if (recorder) recording = TakeRecording(run, *recorder, ran, {});
  FinishGame(ran, wall, out);
  if (recording && !SaveRecording(*recording, *run.record, out)) return 1;
  return 0;
}

}  // namespace sc::app
