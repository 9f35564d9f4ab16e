/*
 * Turns a run into a line-based text recording and back, compares two end states, and collects and
 * feeds the input events in between. While recording, CaptureBefore() stamps events arriving
 * between frames, a log sink keeps the lines written during frames, and CaptureEnd() reads the
 * final game state. WriteReplay() and ReadReplay() share one table of event names and one escaping
 * scheme, so a change to either side of the format needs the same change on the other. On
 * playback, ReplayPlayer walks the events in frame order and CompareEnds() reports the first
 * mismatch.
 */
#include "app/Replay.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/services/SavedValues.h"
#include "game/population/AIItem.h"
#include "game/shapes/PlayerController.h"

#if __has_include("BuildId.h")
#include "BuildId.h"
#else
#define SC_BUILD_ID "unknown"
#endif

namespace sc::app {
namespace fs = std::filesystem;

const char* BuildId() { return SC_BUILD_ID; }

namespace {

// ReadReplay() compares the whole first line with this text, so changing it makes every existing
// recording unreadable.
constexpr const char* kMagic = "shiftcity replay 1";

struct KindName {
  InputEvent::Kind kind;
  const char* name;
};
// Used in both directions: NameOf() writes these words and ReadReplay() looks them up. They are
// part of the file format, so renaming one breaks existing recordings, and a new kind needs an
// entry here as well as a case in ReplayPlayer::BeforeFrame().
constexpr KindName kKinds[] = {
    {InputEvent::Kind::NewSource, "source"},
    {InputEvent::Kind::SetAxis, "axis"},
    {InputEvent::Kind::ReleaseAxis, "release"},
    {InputEvent::Kind::ReleaseSource, "release-all"},
    {InputEvent::Kind::PointerDown, "down"},
    {InputEvent::Kind::PointerMove, "move"},
    {InputEvent::Kind::PointerUp, "up"},
    {InputEvent::Kind::PointerCancel, "cancel"},
    {InputEvent::Kind::CancelAllPointers, "cancel-all"},
};

const char* NameOf(InputEvent::Kind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return k.name;
  // A kind absent from the table is written as "?", which ReadReplay() then rejects as an unknown
  // event.
  return "?";
}

// Floats as the shortest text that reads back as the same float.
std::string Num(float v) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : "0";
}

// Axis names and log text may hold spaces and newlines; %XX keeps each item on one word or line.
std::string Escape(std::string_view text, bool spaces) {
  // With spaces set, "a b%" becomes "a%20b%25". The percent sign has to be escaped too, or
  // Unescape() would take it for the start of a code.
  std::string out;
  for (char c : text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would pass
    // the < 0x20 test; this way UTF-8 text stays readable in the file.
    auto u = static_cast<unsigned char>(c);
    if (c == '%' || u < 0x20 || u == 0x7f || (spaces && c == ' ')) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

// Reverses Escape() for either value of its spaces flag. Returns false when a percent sign is not
// followed by two characters that parse as a hexadecimal number; out then holds only the part
// decoded so far.
bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    int value = 0;
    auto [p, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
    // Both characters must be consumed: "%4G" parses as 4 but stops one character early, so it is
    // refused.
    if (ec != std::errc() || p != text.data() + i + 3) return false;
    out += static_cast<char>(value);
    i += 2;
  }
  return true;
}

// Runs of spaces count as one separator and an empty line gives no words. The views point into the
// caller's text, so they are valid only as long as it is; ReadReplay() also relies on this to find
// where a label starts.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos <= line.size()) {
    size_t end = line.find(' ', pos);
    if (end == std::string_view::npos) end = line.size();
    if (end > pos) words.push_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
  return words;
}

// Accepts the text only if the number uses all of it, so "12x", an empty string and a value too
// large for T fail.
template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && p == text.data() + text.size();
}

// The mark becomes part of the stored line, so a message whose level changes from warning to error
// counts as a difference in CompareEnds().
const char* LevelMark(LogLevel level) {
  return level == LogLevel::Error ? "E" : level == LogLevel::Warning ? "W" : "I";
}

}  // namespace

bool WriteReplay(const ReplayFile& r, const fs::path& path, std::string& error) {
  // Binary mode keeps line ends as a bare newline on every platform. ReadReplay() opens the file
  // the same way, and a carriage return left at the end of the first line would make that line
  // fail its check.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  out << kMagic << "\n";
  out << "build " << Escape(r.build, true) << "\n";
  // A dash stands for an empty value here and in the next two items; ReadReplay() turns it back
  // into an empty string. The build is written as it is, without this substitution.
  out << "scene " << (r.scene.empty() ? "-" : Escape(r.scene, true)) << "\n";
  out << "play " << (r.play.empty() ? "-" : Escape(r.play, true)) << "\n";
  out << "ads " << (r.ads.empty() ? "-" : Escape(r.ads, true)) << "\n";
  out << "frames " << r.frames << "\n";
  char seconds[40];
  // Seventeen significant digits are enough for a double to read back exactly, so playback steps
  // time by the same amount as the recording did.
  std::snprintf(seconds, sizeof seconds, "%.17g", r.frameSeconds);
  out << "frame_seconds " << seconds << "\n";
  out << "random_state " << r.randomState << "\n";
  out << "layout " << r.layout << "\n";
  out << "start " << FormatSavedValues(r.start) << "\n";
  for (const ReplayScreen& sc : r.screens)
    out << "screen " << sc.frame << " " << sc.width << " " << sc.height << "\n";
  for (const ReplayEvent& e : r.events) {
    // The fields after the id depend on the kind, and ReadReplay() checks their exact number. An
    // axis event reads "event 12 axis 3 Horizontal 0.5", which is five words after the key, while
    // a release-all has just three.
    out << "event " << e.frame << " " << NameOf(e.kind) << " " << e.id;
    switch (e.kind) {
      case InputEvent::Kind::SetAxis:
        out << " " << Escape(e.name, true) << " " << Num(e.value);
        break;
      case InputEvent::Kind::ReleaseAxis:
        out << " " << Escape(e.name, true);
        break;
      case InputEvent::Kind::PointerDown:
      case InputEvent::Kind::PointerMove:
      case InputEvent::Kind::PointerUp:
        out << " " << Num(e.position.x) << " " << Num(e.position.y);
        break;
      default:
        break;
    }
    out << "\n";
  }
  out << "end_saved " << FormatSavedValues(r.end.saved) << "\n";
  for (const ReplayPosition& p : r.end.positions) {
    // The label comes last and keeps its spaces, since the reader takes everything after the three
    // coordinates as the label.
    out << "end_position " << Num(p.position.x) << " " << Num(p.position.y) << " "
        << Num(p.position.z) << " " << Escape(p.label, false) << "\n";
  }
  for (const std::string& line : r.end.log) out << "end_log " << Escape(line, false) << "\n";
  out << "end\n";
  // The stream buffers its output, so a full disk may show only once it is flushed; checking
  // before that could report success for a truncated file.
  out.flush();
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

// Reads one item per line, choosing the parser by the first word, and stops at the first line it
// can't accept. Apart from the first line, the closing "end" and a frame count, items may be
// missing and then keep the defaults of ReplayFile.
std::optional<ReplayFile> ReadReplay(const fs::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": cannot be read";
    return std::nullopt;
  }
  ReplayFile r;
  std::string line;
  int number = 0;
  bool ended = false;
  // Captures number by reference, so the message names the line being read at the time of the
  // call.
  auto bad = [&](const std::string& what) {
    error = path.string() + ":" + std::to_string(number) + ": " + what;
    return std::nullopt;
  };
  if (!std::getline(in, line) || line != kMagic) {
    number = 1;
    return bad("not a recording (its first line is not '" + std::string(kMagic) + "')");
  }
  number = 1;
  while (std::getline(in, line)) {
    ++number;
    // Even a blank line after "end" is refused.
    if (ended) return bad("text after 'end'");
    std::string_view text = line;
    const size_t space = text.find(' ');
    std::string_view key = text.substr(0, space);
    std::string_view rest = space == std::string_view::npos ? "" : text.substr(space + 1);
    std::string unescaped;
    std::string valueError;
    if (key == "end") {
      ended = true;
    } else if (key == "build" || key == "scene" || key == "play" || key == "ads") {
      if (!Unescape(rest, unescaped)) return bad("bad %XX in " + std::string(key));
      if (unescaped == "-" && key != "build") unescaped.clear();
      (key == "build"   ? r.build
       : key == "scene" ? r.scene
       : key == "play"  ? r.play
                        : r.ads) = unescaped;
    } else if (key == "frames") {
      if (!ParseNumber(rest, r.frames) || r.frames < 1) return bad("frames needs a count");
    } else if (key == "frame_seconds") {
      // Written as !(x > 0) so that NaN is refused along with zero and negative lengths.
      if (!ParseNumber(rest, r.frameSeconds) || !(r.frameSeconds > 0) ||
          !std::isfinite(r.frameSeconds))
        return bad("frame_seconds needs a length");
    } else if (key == "random_state") {
      if (!ParseNumber(rest, r.randomState)) return bad("random_state needs a whole number");
    } else if (key == "layout") {
      if (!ParseNumber(rest, r.layout)) return bad("layout needs a whole number");
    } else if (key == "start" || key == "end_saved") {
      auto values = ParseSavedValues(rest, valueError);
      if (!values) return bad(valueError);
      (key == "start" ? r.start : r.end.saved) = std::move(*values);
    } else if (key == "screen") {
      std::vector<std::string_view> w = Words(rest);
      ReplayScreen sc;
      if (w.size() != 3 || !ParseNumber(w[0], sc.frame) || !ParseNumber(w[1], sc.width) ||
          !ParseNumber(w[2], sc.height) || sc.frame < 0 || sc.width < 1 || sc.height < 1 ||
          sc.width > 16384 || sc.height > 16384)
        return bad("a screen needs FRAME WIDTH HEIGHT (1 to 16384 pixels)");
      // Equal frames are allowed; only a step backwards is an error.
      if (!r.screens.empty() && sc.frame < r.screens.back().frame)
        return bad("screens out of frame order");
      r.screens.push_back(sc);
    } else if (key == "event") {
      std::vector<std::string_view> w = Words(rest);
      ReplayEvent e;
      bool known = false;
      if (w.size() >= 3) {
        for (const KindName& k : kKinds)
          if (w[1] == k.name) {
            e.kind = k.kind;
            known = true;
          }
      }
      // known stays false with fewer than three words, so the short-circuit keeps w[0] and w[2]
      // from being read out of bounds.
      if (!known || !ParseNumber(w[0], e.frame) || !ParseNumber(w[2], e.id) || e.frame < -1)
        return bad("an event needs FRAME KIND ID");
      // ReplayPlayer::BeforeFrame() stops at the first event of a later frame, so an event out of
      // order would be held back behind it and fed too late.
      if (!r.events.empty() && e.frame < r.events.back().frame)
        return bad("events out of frame order");
      bool ok = true;
      switch (e.kind) {
        case InputEvent::Kind::SetAxis:
          ok = w.size() == 5 && Unescape(w[3], e.name) && ParseNumber(w[4], e.value) &&
               std::isfinite(e.value);
          break;
        case InputEvent::Kind::ReleaseAxis:
          ok = w.size() == 4 && Unescape(w[3], e.name);
          break;
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerUp:
          ok = w.size() == 5 && ParseNumber(w[3], e.position.x) && ParseNumber(w[4], e.position.y);
          break;
        default:
          ok = w.size() == 3;
      }
      if (!ok) return bad("wrong values for a '" + std::string(w[1]) + "' event");
      r.events.push_back(std::move(e));
    } else if (key == "end_position") {
      std::vector<std::string_view> w = Words(rest);
      ReplayPosition p;
      if (w.size() < 4 || !ParseNumber(w[0], p.position.x) || !ParseNumber(w[1], p.position.y) ||
          !ParseNumber(w[2], p.position.z))
        return bad("end_position needs X Y Z LABEL");
      // w[3] is a view into rest, so the pointer difference is the offset of the label. Taking the
      // rest of the line from there, and not just w[3], keeps a name such as "item Red Car" whole.
      const size_t labelAt = static_cast<size_t>(w[3].data() - rest.data());
      if (!Unescape(rest.substr(labelAt), p.label)) return bad("bad %XX in a label");
      r.end.positions.push_back(std::move(p));
    } else if (key == "end_log") {
      if (!Unescape(rest, unescaped)) return bad("bad %XX in a log line");
      r.end.log.push_back(unescaped);
    } else {
      return bad("unknown item '" + std::string(key) + "'");
    }
  }
  // The "end" line is written last, so its absence shows that the writing was interrupted or the
  // file was cut.
  if (!ended) {
    error = path.string() + ": cut short (no 'end' line)";
    return std::nullopt;
  }
  // r.frames starts at 0 and the parser refuses anything below 1, so a 0 here means that the item
  // never appeared.
  if (r.frames < 1) {
    error = path.string() + ": no frame count";
    return std::nullopt;
  }
  return r;
}

// Checks saved values, then positions, then log lines, and returns at the first mismatch. Within
// each list the shared entries are compared before the lengths, so a missing item is reported by
// the place where the lists part, and a bare count appears only when one list is the beginning of
// the other.
std::string CompareEnds(const ReplayEnd& expected, const ReplayEnd& actual, float tolerance) {
  if (std::string diff = FirstDifference(expected.saved, actual.saved); !diff.empty())
    return "saved value " + diff;
  const size_t n = std::min(expected.positions.size(), actual.positions.size());
  for (size_t i = 0; i < n; ++i) {
    const ReplayPosition& a = expected.positions[i];
    const ReplayPosition& b = actual.positions[i];
    // The negated form makes NaN count as a difference, even against another NaN. With a tolerance
    // of 0.01, 1.0 against 1.005 matches and 1.0 against 1.02 does not.
    auto far = [&](float x, float y) { return !(std::fabs(x - y) <= tolerance); };
    if (a.label != b.label || far(a.position.x, b.position.x) || far(a.position.y, b.position.y) ||
        far(a.position.z, b.position.z)) {
      return "position " + std::to_string(i + 1) + ": " + a.label + " at (" + Num(a.position.x) +
             ", " + Num(a.position.y) + ", " + Num(a.position.z) + ") vs " + b.label + " at (" +
             Num(b.position.x) + ", " + Num(b.position.y) + ", " + Num(b.position.z) + ")";
    }
  }
  if (expected.positions.size() != actual.positions.size()) {
    return std::to_string(expected.positions.size()) + " positions vs " +
           std::to_string(actual.positions.size());
  }
  const size_t lines = std::min(expected.log.size(), actual.log.size());
  for (size_t i = 0; i < lines; ++i) {
    if (expected.log[i] != actual.log[i]) {
      return "log line " + std::to_string(i + 1) + ": '" + expected.log[i] + "' vs '" +
             actual.log[i] + "'";
    }
  }
  if (expected.log.size() != actual.log.size()) {
    return std::to_string(expected.log.size()) + " log lines vs " +
           std::to_string(actual.log.size());
  }
  return {};
}

// The order of the positions matters, because CompareEnds() pairs them by index. The player comes
// first when there is one; without it the items move up by one, and the labels reveal the shift.
ReplayEnd CaptureEnd() {
  ReplayEnd end;
  end.saved = KeyValueStore::Current().Snapshot();
  if (Player* player = PlayerController::active())
    end.positions.push_back({"player", player->transform()->position()});
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
    for (AIItem* item : root->GetComponentsInChildren<AIItem>()) {
      end.positions.push_back(
          {"item " + item->gameObject()->name(), item->transform()->position()});
    }
  }
  return end;
}

// Shared between the recorder and its log sink. The mutex guards lines, and inFrame points at the
// recorder's own flag, so InFrame() takes effect on the next message. The recorder owns this
// object through a raw pointer and deletes it in its destructor.
struct ReplayRecorder::LogState {
  std::mutex mutex;
  std::vector<std::string> lines;
  const bool* inFrame = nullptr;
};

ReplayRecorder::ReplayRecorder() : log_(new LogState) {
  log_->inFrame = &inFrame_;
  LogState* state = log_;
  sink_ = Log::AddSink([state](LogLevel level, std::string_view text) {
    std::lock_guard lock(state->mutex);
    if (*state->inFrame)
      state->lines.push_back(std::string(LevelMark(level)) + " " + std::string(text));
  });
}

// The sink holds a pointer to the log state, so it has to be removed before that state is deleted.
// Capturing stops first, so that Input keeps no pointer to a destroyed observer.
ReplayRecorder::~ReplayRecorder() {
  StopCapture();
  Log::RemoveSink(sink_);
  delete log_;
}

// Call it again for each frame, since events take whatever number was set last. Call StopCapture()
// before the frame runs: input that the game itself produces during a frame will be produced again
// on playback, and recording it would feed it twice.
void ReplayRecorder::CaptureBefore(int frame) {
  frame_ = frame;
  Input::SetObserver(this);
}

void ReplayRecorder::StopCapture() { Input::SetObserver(nullptr); }

// The name is copied into a string of its own because the recorded event outlives this call.
void ReplayRecorder::OnInput(const InputEvent& event) {
  events_.push_back(ReplayEvent{frame_, event.kind, event.id, std::string(event.name), event.value,
                                event.position});
}

// Moves the lines out under the lock, as the sink may be adding to them.
std::vector<std::string> ReplayRecorder::TakeLog() {
  std::lock_guard lock(log_->mutex);
  return std::move(log_->lines);
}

// Translates a recorded source id into the one used in this run. If the recording took id 3 and
// this run handed out 7, later axis events for 3 go to 7.
int ReplayPlayer::Source(int recorded) {
  auto it = sources_.find(recorded);
  if (it != sources_.end()) return it->second;
  // A source the recording used without taking it here (taken before recording began).
  return sources_[recorded] = recorded;
}

// Call with rising frame numbers; next_ only moves forward, so each event is fed once. Events from
// a frame that was skipped are fed at the next call. The events are held by reference and must
// outlive the player.
void ReplayPlayer::BeforeFrame(int frame) {
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const ReplayEvent& e = events_[next_++];
    switch (e.kind) {
      case InputEvent::Kind::NewSource:
        // Takes a real id at the same point as the recording did, and the events that follow for
        // e.id use it through Source().
        sources_[e.id] = Input::NewSourceId();
        break;
      case InputEvent::Kind::SetAxis:
        Input::SetAxisValue(Source(e.id), e.name, e.value);
        break;
      case InputEvent::Kind::ReleaseAxis:
        Input::ReleaseAxis(Source(e.id), e.name);
        break;
      case InputEvent::Kind::ReleaseSource:
        Input::ReleaseSource(Source(e.id));
        break;
      case InputEvent::Kind::PointerDown:
        // Pointer ids are passed on as recorded; only axis sources are mapped.
        Input::PointerDown(e.id, e.position);
        break;
      case InputEvent::Kind::PointerMove:
        Input::PointerMove(e.id, e.position);
        break;
      case InputEvent::Kind::PointerUp:
        Input::PointerUp(e.id, e.position);
        break;
      case InputEvent::Kind::PointerCancel:
        Input::PointerCancel(e.id);
        break;
      case InputEvent::Kind::CancelAllPointers:
        Input::CancelAllPointers();
        break;
    }
  }
}

}  // namespace sc::app
