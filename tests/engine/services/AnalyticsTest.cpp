/*
 * Exercises the analytics sinks: one that appends events to a file as JSON lines, one that keeps
 * them in memory, and the process-wide current sink through which events can be logged. The file
 * tests let a sink go out of scope before reading its file back with ReadLines, which parses it
 * line by line. The rest cover how parameter values are typed, the availability callback, logging
 * from several threads and the capacity limit.
 */
#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/JsonlAnalytics.h"
#include "engine/services/RecordingAnalytics.h"
#include "tests/engine/services/TempFolder.h"

namespace sc {
namespace {

using nlohmann::json;
using sc::testing::ReadFile;
using sc::testing::TempFolder;

// Splitting happens at newlines before parsing, so a newline written raw inside a string would cut
// its event in two and fail here.
std::vector<json> ReadLines(const std::filesystem::path& path) {
  std::vector<json> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    // rfind from position 0 is a starts-with test; it pins "time" as the first key, which parsing
    // alone would not show.
    EXPECT_EQ(line.rfind("{\"time\":", 0), 0u) << line;
    lines.push_back(json::parse(line));  // throws, failing the test, on a malformed line
  }
  return lines;
}

TEST(AnalyticsTest, ParametersAreBuiltFromTextAndIntegers) {
  std::string_view view = "view";
  // The list mixes the accepted kinds of value: int, literal, 64-bit integer, bool, string_view
  // and std::string. 1 << 40 does not fit 32 bits, so narrowing would show.
  const AnalyticsParameter params[] = {
      {"level", 3},   {"mode", "Career"}, {"big", int64_t{1} << 40},
      {"flag", true}, {"view", view},     {"str", std::string("s")}};
  // Comparing whole variants checks the type held as well as the value.
  EXPECT_EQ(params[0].value, (std::variant<std::string, int64_t>{int64_t{3}}));
  EXPECT_EQ(params[1].value, (std::variant<std::string, int64_t>{"Career"}));
  EXPECT_EQ(std::get<int64_t>(params[2].value), int64_t{1} << 40);
  // There is no bool alternative in the variant, so true is stored as the integer 1.
  EXPECT_EQ(std::get<int64_t>(params[3].value), 1);
  EXPECT_EQ(std::get<std::string>(params[4].value), "view");
  EXPECT_EQ(std::get<std::string>(params[5].value), "s");
}

TEST(AnalyticsTest, JsonlWritesOneParsableObjectPerEvent) {
  TempFolder folder;
  const auto path = folder / "sub" / "analytics.jsonl";
  const std::string awkward = "quote \" backslash \\ newline \n tab \t ctrl \x01 é 🚗 </script>";
  {
    // Nothing in the test creates "sub", so the sink has to. The braces end its life before the
    // file is opened again.
    JsonlAnalytics sink(path);
    sink.LogEvent("Level_Started", {{"level", 3}, {"mode", "Career"}});
    sink.LogEvent("Panel_Opened", {{"panel", awkward}, {"negative", int64_t{-9000000000}}});
    sink.LogEvent("No_Parameters");
  }
  {
    JsonlAnalytics sink(path);  // a second session appends
    // The bytes ff and fe cannot occur in UTF-8. Only a parsable line with some string in it is
    // required; what replaces the bytes is left open.
    sink.LogEvent("Bad_Utf8", {{"text", std::string("a\xff\xfe b")}});
  }
  const std::vector<json> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["name"], "Level_Started");
  EXPECT_EQ(lines[0]["parameters"], json({{"level", 3}, {"mode", "Career"}}));
  EXPECT_TRUE(lines[0]["time"].is_number());
  EXPECT_EQ(lines[1]["parameters"]["panel"], awkward);
  EXPECT_EQ(lines[1]["parameters"]["negative"], int64_t{-9000000000});
  EXPECT_EQ(lines[2]["parameters"], json::object());
  EXPECT_EQ(lines[3]["name"], "Bad_Utf8");
  EXPECT_TRUE(lines[3]["parameters"]["text"].is_string());
}

TEST(AnalyticsTest, JsonlReportsAnUnwritableFileOnce) {
  TempFolder folder;
  // A regular file stands where a folder is needed, so opening fails whatever permissions the test
  // runs with.
  sc::testing::WriteFile(folder / "file", "x");
  LogCapture log;
  JsonlAnalytics sink(folder / "file" / "analytics.jsonl");  // parent is a file
  sink.LogEvent("A");
  sink.LogEvent("B");
  // One error for two lost events, so a broken disk does not fill the log.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains((folder / "file" / "analytics.jsonl").string()));
}

TEST(AnalyticsTest, DependencyCheckCallsBackOnAnotherThread) {
  TempFolder folder;
  sc::testing::WriteFile(folder / "file", "x");
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Analytics>()> make;
    bool available;
  };
  const Case cases[] = {
      {"recording", [] { return std::make_unique<RecordingAnalytics>(); }, true},
      {"recording, unavailable",
       [] {
         auto sink = std::make_unique<RecordingAnalytics>();
         sink->available(false);
         return sink;
       },
       false},
      {"jsonl", [&] { return std::make_unique<JsonlAnalytics>(folder / "a.jsonl"); }, true},
      {"jsonl, unwritable",
       [&] { return std::make_unique<JsonlAnalytics>(folder / "file" / "a.jsonl"); }, false},
  };
  LogCapture quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sink = c.make();
    // Carries the answer and the id of the thread that gave it back to the test.
    std::promise<std::pair<bool, std::thread::id>> result;
    sink->CheckAndFixDependenciesAsync([&](bool available) {
      result.set_value({available, std::this_thread::get_id()});
    });
    // Blocks until the callback has run. A callback made on the calling thread would get through
    // too, and fail the thread comparison below.
    auto [available, thread] = result.get_future().get();
    EXPECT_EQ(available, c.available);
    EXPECT_NE(thread, std::this_thread::get_id());
  }
}

TEST(AnalyticsTest, RecordingKeepsEventsFromManyThreads) {
  RecordingAnalytics sink;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&sink, t] {
      for (int i = 0; i < 500; ++i) sink.LogEvent("Tick", {{"thread", t}, {"i", i}});
    });
  }
  // The threads write to the sink through a reference, so they must end before it is read: 4
  // threads of 500 events make 2000.
  for (auto& t : threads) t.join();
  EXPECT_EQ(sink.Count("Tick"), 2000);
  // Held by value, so the list does not depend on the later Clear().
  const auto events = sink.events();
  ASSERT_EQ(events.size(), 2000u);
  EXPECT_NE(events[0].Find("thread"), nullptr);
  EXPECT_EQ(events[0].Find("missing"), nullptr);
  sink.Clear();
  EXPECT_TRUE(sink.events().empty());
}

TEST(AnalyticsTest, RecordingWithACapacityDropsTheOldest) {
  RecordingAnalytics sink(2);
  sink.LogEvent("a");
  sink.LogEvent("b");
  // The third event exceeds the capacity of 2 and pushes out "a".
  sink.LogEvent("c");
  const auto events = sink.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "b");
  EXPECT_EQ(events[1].name, "c");
}

TEST(AnalyticsTest, CurrentIsARecordingSinkUntilOneIsInstalled) {
  // Passing null brings back the default sink, whatever an earlier test installed.
  Analytics::SetCurrent(nullptr);
  auto* recording = dynamic_cast<RecordingAnalytics*>(&Analytics::Current());
  ASSERT_NE(recording, nullptr);
  Analytics::Current().LogEvent("Level_Failed", {{"level", 2}});
  EXPECT_EQ(recording->Count("Level_Failed"), 1);

  auto installed = std::make_unique<RecordingAnalytics>();
  // Taken before the move below, which leaves the unique_ptr empty.
  Analytics* installedPtr = installed.get();
  Analytics::SetCurrent(std::move(installed));
  EXPECT_EQ(&Analytics::Current(), installedPtr);
  Analytics::SetCurrent(nullptr);
  EXPECT_NE(&Analytics::Current(), installedPtr);
}

}  // namespace
}  // namespace sc
