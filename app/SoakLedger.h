#pragma once
// The soak run's book-keeping and its verdict, kept apart from the scripted player so that the
// rules of "flat" can be checked on made-up figures.
//
// Two kinds of figures go in:
//   - one memory reading per minute of the run (current and peak resident size);
//   - the counts taken when a scene has just been entered (the loading screen gone, the time
//     scale still 0, so nothing has moved yet): live objects, game objects, physics bodies and
//     per pack the items its pool has created. These are compared like with like: every visit
//     of a scene (the city under the same mode, the race, the menu) against the visits before.
//
// The active scene's objects are judged per scene: its first visit is a warm-up (a menu built
// from what the save holds may differ once), from the second visit on they must not change.
// What outlives scenes is judged per object it is rooted at: a root may appear whenever
// something is first used (the "Saved" sign after the first payout, an advert screen) and is
// kept, but a root that holds more than it did before, or new roots that keep appearing, grew.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sc::app {

struct SoakPool {
  std::string pack;  // the pack's shape name
  int created = 0;   // items the pool holds or has out
  int inUse = 0;     // items out
  int max = 0;       // the pack's limit
};

// The population's items are copies of templates chosen at random, so what they hold differs
// from visit to visit: they are judged by their pools' counts and left out of the others. The
// templates loaded from the resources (kept for the run once used) are counted apart too.
struct SoakCounts {
  long objects = 0;      // live objects of the active scene outside the pools' items
  long gameObjects = 0;  // of which game objects
  long bodies = 0;       // rigid bodies in the physics world, the pools' items' left out
  long templates = 0;    // objects of the templates loaded from the resources (not judged)
  long poolObjects = 0;  // objects of the pools' items (not judged)
  std::vector<SoakPool> pools;
  // What outlives scenes: per root object's name, the objects at and under roots of that name.
  std::map<std::string, long> persistent;
  long persistentObjects() const;

  int poolsCreated() const;
  int poolsInUse() const;
};

struct SoakMemory {
  // Megabytes; empty where the system does not tell (no /proc/self/status).
  std::optional<double> rss;
  std::optional<double> peak;
  // What the allocator has handed out and not had back (glibc's mallinfo2), where known.
  std::optional<double> heap;
};

struct SoakVerdict {
  bool flat = true;
  std::string summary;  // "soak: N minutes, peak RSS ..."
  std::string result;   // "soak: flat" or "soak: grew (...)"
};

class SoakLedger {
 public:
  // Growth of the peak resident size after the reference minute that still counts as flat:
  // the larger of the two (allocator arenas settle in steps of a few megabytes).
  static constexpr double kRssMarginMb = 8.0;
  static constexpr double kRssMarginFraction = 0.05;
  // The minute the memory is measured from once the run is long enough.
  static constexpr int kReferenceMinute = 5;
  // New roots outliving scenes after the first scene entry: more than this many is growth.
  static constexpr int kMaxFirstUses = 10;

  void Minute(int minute, const SoakMemory& memory);
  // Counts taken on entering the scene `key` (e.g. "Gameplay/Career", "Race", "MainMenu").
  void Entry(const std::string& key, const SoakCounts& counts);
  // A count that broke a limit while playing (a pool over its pack's max): never flat.
  void Fault(const std::string& what);

  SoakVerdict Judge(int logErrors) const;

  // The minute the memory growth is measured from: 5, or 0 (not judged) for a run of 5
  // minutes or less.
  int referenceMinute() const;
  int minutes() const { return static_cast<int>(memory_.size()); }
  int visits(const std::string& key) const;
  // Persistent roots first seen after the first entry ("'SavedIndicator' at Race visit 1").
  const std::vector<std::string>& firstUses() const { return firstUses_; }

 private:
  std::vector<SoakMemory> memory_;  // [i] = minute i + 1
  std::map<std::string, std::vector<SoakCounts>> visits_;
  std::vector<std::string> entryOrder_;  // keys as first seen
  std::vector<std::string> faults_;
  // Items created by all packs at the first and the last entry of a scene with pools.
  std::optional<int> firstPools_, lastPools_;
  // The most objects seen under each persistent root name, and the roots first seen after
  // the first entry.
  std::map<std::string, long> persistentMost_;
  std::vector<std::string> firstUses_;
  int entries_ = 0;
};

// Reads "VmRSS" and "VmHWM" from a /proc/<pid>/status text.
SoakMemory ParseProcStatus(const std::string& text);
// The running process's memory (empty fields where /proc/self/status cannot be read).
SoakMemory ReadProcessMemory();

}  // namespace sc::app
