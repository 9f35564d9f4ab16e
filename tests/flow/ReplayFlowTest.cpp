// Recordings through the real binary: a run in the city recorded and played back to the same
// end, and a recording that no longer matches saying so in one line. (The Career level's
// recording and replay are command tests in CMakeLists.txt, one run each.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/flow/FlowSupport.h"

namespace {

using sc::flow::Game;
using sc::flow::Result;
using sc::flow::TempDir;
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines of the recording that start with `prefix`, each passed through `edit`.
void EditLines(const fs::path& path, const std::string& prefix,
               const std::function<std::string(const std::string&)>& edit) {
  std::istringstream in(ReadAll(path));
  std::ostringstream out;
  std::string line;
  while (std::getline(in, line)) out << (line.rfind(prefix, 0) == 0 ? edit(line) : line) << "\n";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << out.str();
}

std::string ReplayLine(const std::string& output) {
  const size_t at = output.find("replay: ");
  if (at == std::string::npos) return {};
  return output.substr(at, output.find('\n', at) - at);
}

TEST(ReplayFlowTest, ARecordingThatNoLongerMatchesSaysSoInOneLine) {
  TempDir dir;
  const fs::path recording = dir / "city.replay";
  Result recorded =
      Game("--headless --scene Gameplay --autoplay --frames 600 --random-state 5 --save " +
           (dir / "save").string() + " --record " + recording.string());
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  const std::string text = ReadAll(recording);
  EXPECT_NE(text.find(" player\n"), std::string::npos) << "the player's position is recorded";
  EXPECT_NE(text.find(" item "), std::string::npos) << "the population's positions are recorded";

  // As it is, it matches.
  Result same = Game("--headless --replay " + recording.string());
  EXPECT_EQ(same.exitCode, 0) << same.output;
  EXPECT_EQ(ReplayLine(same.output).rfind("replay: matches", 0), 0u) << same.output;

  // Made by another build whose game ended elsewhere: one line names the build and the first
  // difference.
  EditLines(recording, "build ", [](const std::string&) { return "build 0123456789ab"; });
  bool moved = false;
  EditLines(recording, "end_position ", [&](const std::string& line) {
    if (moved) return line;
    moved = true;
    size_t label = 0;  // after "end_position X Y Z "
    for (int spaces = 0; spaces < 4 && label != std::string::npos; ++spaces)
      label = line.find(' ', label) + 1;
    return "end_position 9999 9999 9999 " + line.substr(label);
  });
  ASSERT_TRUE(moved) << "the recording holds positions";
  Result other = Game("--headless --replay " + recording.string());
  EXPECT_EQ(other.exitCode, 1);
  const std::string line = ReplayLine(other.output);
  EXPECT_EQ(line.rfind("replay: does not match: recorded by build 0123456789ab, this is build ", 0),
            0u)
      << line;
  EXPECT_NE(line.find("first difference: position 1"), std::string::npos) << line;
  size_t count = 0;
  for (size_t at = other.output.find("replay: "); at != std::string::npos;
       at = other.output.find("replay: ", at + 1))
    ++count;
  EXPECT_EQ(count, 1u) << other.output;
}

TEST(ReplayFlowTest, AFileThatIsNotARecordingIsRefusedWithItsLine) {
  TempDir dir;
  const fs::path bad = dir / "bad.replay";
  std::ofstream(bad) << "shiftcity replay 1\nbuild x\nframes ten\n";
  Result r = Game("--headless --replay " + bad.string());
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(ReplayLine(r.output), "replay: " + bad.string() + ":3: frames needs a count");
}

}  // namespace
