#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace sc {
namespace {

// Records plays named "0", "1", ... and returns the names the log holds, oldest first.
std::vector<std::string> Names(const AudioPlayLog& log) {
  std::vector<std::string> names;
  for (size_t i = 0; i < log.size(); ++i) names.push_back(log[i].clip);
  return names;
}

void Record(AudioPlayLog& log, int from, int to, size_t capacity) {
  for (int i = from; i < to; ++i) log.Push(capacity).clip = std::to_string(i);
}

// The ring keeps the newest plays in order whether it fills, wraps, grows or shrinks, and a
// cleared ring starts over with its room kept.
TEST(AudioPlayLogTest, KeepsTheNewestPlaysInOrderThroughWrapsAndCapacityChanges) {
  struct Case {
    const char* what;
    size_t first;   // capacity while the first 7 plays are recorded
    size_t second;  // capacity set afterwards, then 2 more plays
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"room to spare, then more", 10, 10, {"0", "1", "2", "3", "4", "5", "6", "7", "8"}},
      {"wrapped, then kept", 4, 4, {"5", "6", "7", "8"}},
      {"wrapped, then grown", 4, 6, {"3", "4", "5", "6", "7", "8"}},
      {"wrapped, then shrunk", 5, 3, {"6", "7", "8"}},
      {"shrunk to nothing keeps one", 5, 0, {"8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioPlayLog log;
    log.Reserve(c.first);
    Record(log, 0, 7, c.first);
    log.Trim(c.second);
    Record(log, 7, 9, c.second);
    EXPECT_EQ(Names(log), c.expected);
    EXPECT_EQ(log.front().clip, c.expected.front());
    EXPECT_EQ(log.back().clip, c.expected.back());
  }
}

TEST(AudioPlayLogTest, AClearedRingStartsOverAndItsRecordsKeepTheirNamesRoom) {
  AudioPlayLog log;
  log.Reserve(3);
  Record(log, 0, 5, 3);
  const std::string& slot = log[0].clip;
  const size_t room = slot.capacity();
  EXPECT_GE(room, AudioPlayLog::kNameRoom);
  log.clear();
  EXPECT_TRUE(log.empty());
  Record(log, 10, 12, 3);
  EXPECT_EQ(Names(log), (std::vector<std::string>{"10", "11"}));
  for (size_t i = 0; i < log.size(); ++i) EXPECT_GE(log[i].clip.capacity(), room);
}

}  // namespace
}  // namespace sc
