#include "app/CommitLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/services/SavedValues.h"
#include "engine/services/SqliteStore.h"

namespace sc::app {
namespace fs = std::filesystem;

CommitLoggingStore::CommitLoggingStore(std::unique_ptr<SqliteStore> store, const fs::path& log)
    : store_(std::move(store)) {
  fd_ = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    Log::Error("Commit log " + log.string() + " cannot be opened: " + std::strerror(errno));
  }
  // A run killed in the middle of a line leaves it without its end mark; the newline in front
  // starts this run's lines on a line of their own after it.
  Write("\nopen " + FormatSavedValues(store_->Snapshot()));
}

CommitLoggingStore::~CommitLoggingStore() {
  // The store commits what is left as it closes; log that commit like any other.
  Commit();
  store_.reset();
  if (fd_ >= 0) ::close(fd_);
}

void CommitLoggingStore::Write(const std::string& line) {
  if (fd_ < 0) return;
  std::string text = line + " ;\n";
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

int CommitLoggingStore::GetInt(std::string_view key, int defaultValue) {
  return store_->GetInt(key, defaultValue);
}
void CommitLoggingStore::SetInt(std::string_view key, int value) { store_->SetInt(key, value); }
float CommitLoggingStore::GetFloat(std::string_view key, float defaultValue) {
  return store_->GetFloat(key, defaultValue);
}
void CommitLoggingStore::SetFloat(std::string_view key, float value) {
  store_->SetFloat(key, value);
}
bool CommitLoggingStore::HasKey(std::string_view key) { return store_->HasKey(key); }
void CommitLoggingStore::DeleteKey(std::string_view key) { store_->DeleteKey(key); }
void CommitLoggingStore::DeleteAll() { store_->DeleteAll(); }
std::vector<SavedValue> CommitLoggingStore::Snapshot() const { return store_->Snapshot(); }

void CommitLoggingStore::Commit() {
  if (store_->dirtyCount() == 0 || !store_->isOpen()) {
    store_->Commit();
    return;
  }
  Write("begin " + FormatSavedValues(store_->Snapshot()));
  store_->Commit();
  if (store_->dirtyCount() == 0) Write("done");
}

namespace {

// Counters that only ever rise in play: an unlock, a level reached.
bool OnlyRises(std::string_view key) {
  for (std::string_view prefix : {"Unlocked_Levels_", "Level_", "Part_Unlock_", "Pack_",
                                  "Power_Unlocked_", "RaceCarUnlocked_", "Mode_Unlocked_"}) {
    if (key.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

// The first counter that went down (or vanished) from `before` to `after`; empty if none.
std::string WentDown(const std::vector<SavedValue>& before, const std::vector<SavedValue>& after) {
  size_t j = 0;
  for (const SavedValue& b : before) {
    if (!OnlyRises(b.key) || b.isFloat) continue;
    while (j < after.size() && after[j].key < b.key) ++j;
    if (j == after.size() || after[j].key != b.key) return b.key + " vanished";
    if (after[j].isFloat || after[j].intValue < b.intValue) {
      return b.key + " went from " + std::to_string(b.intValue) + " to " +
             (after[j].isFloat ? std::string("a float") : std::to_string(after[j].intValue));
    }
  }
  return {};
}

struct Run {
  std::vector<SavedValue> opened;
  std::vector<SavedValue> committed;              // the last finished commit (or what was opened)
  std::vector<std::vector<SavedValue>> underWay;  // begun after it, not known to be finished
  // What the file held in turn: the opened values, then each finished commit's.
  std::vector<std::vector<SavedValue>> chain;
  int finished = 0;
};

// Which of the run's possible states `values` is: 0 for the last finished commit, k for the
// k-th commit under way after it; nullopt for none of them.
std::optional<size_t> Match(const Run& run, const std::vector<SavedValue>& values) {
  if (values == run.committed) return 0;
  for (size_t k = 0; k < run.underWay.size(); ++k)
    if (values == run.underWay[k]) return k + 1;
  return std::nullopt;
}

}  // namespace

int CheckSaveAgainstLog(const fs::path& folder, const fs::path& log, std::ostream& out) {
  auto fail = [&](const std::string& why) {
    out << "save check: FAILED: " << why << "\n";
    return 1;
  };
  std::ifstream in(log);
  if (!in) return fail("no commit log " + log.string());
  // Only the last two runs matter: each check covers the kill before it.
  std::optional<Run> previous, last;
  std::string line;
  int lineNumber = 0;
  bool cut = false;  // the line before was cut short by a kill
  while (std::getline(in, line)) {
    ++lineNumber;
    std::string_view text = line;
    if (text.empty()) continue;
    if (text.size() < 2 || text.substr(text.size() - 2) != " ;") {
      cut = true;
      continue;
    }
    text.remove_suffix(2);
    // Only the last line a run wrote can be cut short: the next line must start a run.
    if (cut && text.substr(0, 5) != "open ")
      return fail(log.string() + ":" + std::to_string(lineNumber - 1) + ": a line cut short");
    cut = false;
    auto parse = [&](std::string_view rest) -> std::optional<std::vector<SavedValue>> {
      std::string error;
      auto values = ParseSavedValues(rest, error);
      if (!values)
        out << "save check: " << log.string() << ":" << lineNumber << ": " << error << "\n";
      return values;
    };
    if (text.substr(0, 5) == "open ") {
      auto values = parse(text.substr(5));
      if (!values) return 1;
      previous = std::move(last);
      last = Run{};
      last->opened = *values;
      last->committed = *values;
      last->chain.push_back(*values);
    } else if (text.substr(0, 6) == "begin ") {
      auto values = parse(text.substr(6));
      if (!values) return 1;
      if (!last)
        return fail(log.string() + ":" + std::to_string(lineNumber) + ": begin before open");
      last->underWay.push_back(std::move(*values));
    } else if (text == "done") {
      if (!last || last->underWay.empty())
        return fail(log.string() + ":" + std::to_string(lineNumber) + ": done without a begin");
      last->committed = std::move(last->underWay.back());
      last->underWay.clear();
      last->chain.push_back(last->committed);
      ++last->finished;
    } else {
      return fail(log.string() + ":" + std::to_string(lineNumber) + ": unreadable line");
    }
  }
  if (!last) return fail("the commit log " + log.string() + " holds no run");

  std::vector<const std::vector<SavedValue>*> states;
  if (previous) {
    std::optional<size_t> opened = Match(*previous, last->opened);
    if (!opened) {
      return fail("the last run opened values no commit of the run before wrote (" +
                  FirstDifference(previous->committed, last->opened) + ")");
    }
    for (const auto& s : previous->chain) states.push_back(&s);
  }
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos)
      return fail("a save file was set aside as damaged: " + entry.path().string());
  }
  SaveFileReport file = ReadSaveFile(folder / SqliteStore::kFileName);
  if (!file.opened) return fail("the save does not open: " + file.error);
  if (file.integrity != "ok") return fail("integrity check: " + file.integrity);
  if (!file.error.empty()) return fail("the save cannot be read: " + file.error);
  std::optional<size_t> which = Match(*last, file.values);
  if (!which) {
    return fail("the save holds values no commit wrote (against the last finished commit: " +
                FirstDifference(last->committed, file.values) + ")");
  }
  for (const auto& s : last->chain) states.push_back(&s);
  states.push_back(&file.values);
  for (size_t i = 1; i < states.size(); ++i) {
    if (std::string down = WentDown(*states[i - 1], *states[i]); !down.empty())
      return fail("a counter went down: " + down);
  }
  out << "save check: ok: integrity ok, " << file.values.size() << " values, the file holds "
      << (*which == 0 ? std::string("the last finished commit")
                      : "commit " + std::to_string(*which) + " under way")
      << " (" << last->finished << " commits finished in the last run)\n";
  return 0;
}

}  // namespace sc::app
