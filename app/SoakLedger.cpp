/*
 * Collects a soak run's memory readings, scene-entry counts and faults, and turns them into a
 * verdict of flat or grew. Minute and Entry append to per-minute and per-scene lists; Entry also
 * keeps the highest count of each persistent root, so a rise there becomes a fault on the spot.
 * Judge changes nothing: it starts from the recorded faults, adds memory growth, per-scene
 * differences and too many new roots, and calls the run flat when that list stays empty.
 * ParseProcStatus and ReadProcessMemory supply the memory figures; a peak that could not be read
 * is reported as unknown and does not count as growth.
 */
#include "app/SoakLedger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sstream>

namespace sc::app {
namespace {

std::string Mb(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The first count in which `now` differs from `then`, as "objects 5400->5600", or empty.
std::string FirstDifference(const SoakCounts& then, const SoakCounts& now) {
  auto changed = [](const char* what, long a, long b) {
    return std::string(what) + " " + std::to_string(a) + "->" + std::to_string(b);
  };
  if (then.objects != now.objects) return changed("objects", then.objects, now.objects);
  if (then.gameObjects != now.gameObjects)
    return changed("game objects", then.gameObjects, now.gameObjects);
  if (then.bodies != now.bodies) return changed("bodies", then.bodies, now.bodies);
  // Pools are matched by pack name, so their order in the two lists does not matter. A pack
  // missing from `then` counts from 0: one that now has 3 items reads "pool X 0->3".
  for (const SoakPool& p : now.pools) {
    auto old = std::find_if(then.pools.begin(), then.pools.end(),
                            [&](const SoakPool& q) { return q.pack == p.pack; });
    const long before = old == then.pools.end() ? 0 : old->created;
    if (before != p.created) return changed(("pool " + p.pack).c_str(), before, p.created);
  }
  // The loop over `now` cannot see a pack that has vanished, so a second pass looks for packs
  // present only in `then`.
  for (const SoakPool& q : then.pools) {
    const bool kept = std::any_of(now.pools.begin(), now.pools.end(),
                                  [&](const SoakPool& p) { return p.pack == q.pack; });
    if (!kept) return changed(("pool " + q.pack).c_str(), q.created, 0);
  }
  return {};
}

}  // namespace

int SoakCounts::poolsCreated() const {
  int n = 0;
  for (const SoakPool& p : pools) n += p.created;
  return n;
}

int SoakCounts::poolsInUse() const {
  int n = 0;
  for (const SoakPool& p : pools) n += p.inUse;
  return n;
}

void SoakLedger::Minute(int minute, const SoakMemory& memory) {
  // Minutes arrive in order; a gap (none expected) repeats the last reading.
  while (static_cast<int>(memory_.size()) < minute - 1)
    memory_.push_back(memory_.empty() ? SoakMemory{} : memory_.back());
  // A minute that is already recorded fails this test and is dropped, so the first reading stands
  // and index i stays minute i + 1.
  if (static_cast<int>(memory_.size()) == minute - 1) memory_.push_back(memory);
}

long SoakCounts::persistentObjects() const {
  long n = 0;
  for (const auto& [root, count] : persistent) n += count;
  return n;
}

void SoakLedger::Entry(const std::string& key, const SoakCounts& counts) {
  auto& list = visits_[key];
  // Has to be tested before the push below, while an empty list still means a key not seen before.
  if (list.empty()) entryOrder_.push_back(key);
  list.push_back(counts);
  const std::string where = key + " visit " + std::to_string(list.size());
  for (const auto& [root, count] : counts.persistent) {
    // emplace leaves an existing entry alone and hands it back, so one lookup serves both the
    // first sight and the comparison. Counts of 3, 2, 3 raise nothing; a following 4 raises
    // "3->4".
    auto [it, fresh] = persistentMost_.emplace(root, count);
    if (fresh) {
      // Roots found at the very first entry are the baseline. entries_ is raised only after this
      // loop, so none of them is listed as new.
      if (entries_ > 0) firstUses_.push_back("'" + root + "' at " + where);
    } else if (count > it->second) {
      Fault("persistent '" + root + "' " + std::to_string(it->second) + "->" +
            std::to_string(count) + " at " + where);
      it->second = count;
    }
  }
  ++entries_;
  if (!counts.pools.empty()) {
    if (!firstPools_) firstPools_ = counts.poolsCreated();
    lastPools_ = counts.poolsCreated();
  }
}

void SoakLedger::Fault(const std::string& what) {
  // The same text is kept once, so a limit broken again and again with equal wording adds a single
  // line to the verdict.
  if (std::find(faults_.begin(), faults_.end(), what) == faults_.end()) faults_.push_back(what);
}

int SoakLedger::visits(const std::string& key) const {
  auto it = visits_.find(key);
  return it == visits_.end() ? 0 : static_cast<int>(it->second.size());
}

int SoakLedger::referenceMinute() const {
  // A run of exactly 5 minutes would compare the last reading with itself, hence more than 5 are
  // needed: 6 minutes give 5, 5 give 0.
  return minutes() > kReferenceMinute ? kReferenceMinute : 0;
}

SoakVerdict SoakLedger::Judge(int logErrors) const {
  SoakVerdict v;
  std::vector<std::string> grew = faults_;

  // Memory: the peak at the reference minute against the peak at the end.
  const int ref = referenceMinute();
  std::string memory;
  if (memory_.empty() || !memory_.back().peak) {
    memory = "peak RSS unknown";
  } else if (ref == 0) {
    // The first minutes fill the caches and the allocator's arenas: nothing to judge yet.
    memory = "peak RSS " + Mb(*memory_.back().peak) + " MB at the end (judged from minute " +
             std::to_string(kReferenceMinute) + " on)";
  } else if (!memory_[ref - 1].peak) {
    memory = "peak RSS unknown at minute " + std::to_string(ref);
  } else {
    const double at = *memory_[ref - 1].peak;
    const double end = *memory_.back().peak;
    // A peak of 0 at the reference minute would divide by zero, so it reports 0% growth.
    const double growth = at > 0 ? (end - at) / at * 100.0 : 0.0;
    memory = "peak RSS " + Mb(at) + " MB at minute " + std::to_string(ref) + ", " + Mb(end) +
             " MB at the end (growth " + Mb(growth) + "%)";
    // From 100 MB the margin is max(8, 5) = 8 MB, from 400 MB it is max(8, 20) = 20 MB. Growth
    // equal to the margin is still flat.
    if (end - at > std::max(kRssMarginMb, at * kRssMarginFraction))
      grew.push_back("peak RSS " + Mb(at) + "->" + Mb(end) + " MB");
  }

  // Like with like: each scene's visits after its first against its second.
  for (const std::string& key : entryOrder_) {
    const auto& list = visits_.at(key);
    // Index 0 is the warm-up and index 1 the yardstick, so a scene entered fewer than three times
    // adds nothing here.
    for (size_t i = 2; i < list.size(); ++i) {
      const std::string diff = FirstDifference(list[1], list[i]);
      if (diff.empty()) continue;
      grew.push_back(key + " visit " + std::to_string(i + 1) + ": " + diff);
      break;  // one line per scene: the first visit that differs
    }
  }

  if (static_cast<int>(firstUses_.size()) > kMaxFirstUses)
    grew.push_back(std::to_string(firstUses_.size()) + " new roots outliving scenes, the last " +
                   firstUses_.back());

  // The objects of the scene entered most often, and the pools of the first and last city.
  std::string objects = "objects unknown";
  const std::vector<SoakCounts>* most = nullptr;
  // The strict comparison lets the scene entered first win a tie, which keeps the summary
  // independent of the map's key order.
  for (const std::string& key : entryOrder_)
    if (!most || visits_.at(key).size() > most->size()) most = &visits_.at(key);
  // From its second visit, the first one judged.
  if (most)
    objects = "objects " + std::to_string((*most)[most->size() > 1 ? 1 : 0].objects) + "->" +
              std::to_string(most->back().objects);
  // Entry sets both optionals in the same step, so testing the first is enough to read the last.
  const std::string pools =
      firstPools_ ? "pools " + std::to_string(*firstPools_) + "->" + std::to_string(*lastPools_)
                  : "pools none";

  v.summary = "soak: " + std::to_string(minutes()) + " minutes, " + memory + ", " + objects + ", " +
              pools + ", log_errors: " + std::to_string(logErrors);
  v.flat = grew.empty();
  if (v.flat) {
    v.result = "soak: flat";
  } else {
    v.result = "soak: grew (";
    for (size_t i = 0; i < grew.size(); ++i) v.result += (i ? "; " : "") + grew[i];
    v.result += ")";
  }
  return v;
}

SoakMemory ParseProcStatus(const std::string& text) {
  SoakMemory m;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    auto read = [&](const char* field, std::optional<double>& out) {
      const std::string prefix = std::string(field) + ":";
      // The colon is part of the prefix, so a longer field name that merely begins the same way
      // does not match.
      if (line.compare(0, prefix.size(), prefix) != 0) return;
      long kb = 0;
      // A line that does not parse leaves `out` empty instead of 0. 20480 kB becomes 20.0 MB.
      if (std::sscanf(line.c_str() + prefix.size(), " %ld kB", &kb) == 1 && kb >= 0)
        out = static_cast<double>(kb) / 1024.0;
    };
    read("VmRSS", m.rss);
    read("VmHWM", m.peak);
  }
  return m;
}

SoakMemory ReadProcessMemory() {
  SoakMemory m;
  if (std::ifstream in("/proc/self/status"); in) {
    std::stringstream text;
    text << in.rdbuf();
    m = ParseProcStatus(text.str());
  }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 info = mallinfo2();
  // Large blocks are mapped outside the arenas and counted in hblkhd, so both figures are needed
  // for the total in use.
  m.heap = static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#endif
  return m;
}

}  // namespace sc::app
