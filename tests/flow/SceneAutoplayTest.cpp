// Every scene of the game played for a minute of game time by the autoplay through the real
// binary, from an empty save: the run ends cleanly with no error line. The scene list comes
// from the binary itself, so a new scene gets its run without a change here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "tests/flow/FlowSupport.h"

namespace sc::flow {
namespace {

std::vector<std::string> GameScenes() {
  std::vector<std::string> names;
  std::istringstream lines(Game("--list-scenes").output);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) names.push_back(line);
  return names;
}

class SceneAutoplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneAutoplayTest, AMinuteOfAutoplayEndsCleanly) {
  TempDir dir;
  const Result r = Game("--headless --autoplay --scene " + GetParam() +
                        " --seconds 60 --random-state 1 --save " + (dir / "save").string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("simulated_s: 60"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\nlog_errors: 0\n"), std::string::npos) << r.output;
}

TEST(SceneAutoplayListTest, TheBinaryListsTheGamesScenes) {
  const std::vector<std::string> scenes = GameScenes();
  for (const char* name : {"Splash", "MainMenu", "Gameplay", "Race", "Desert"})
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), name), scenes.end()) << name;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneAutoplayTest, ::testing::ValuesIn(GameScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string id;
                           for (char c : info.param)
                             id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return id;
                         });

}  // namespace
}  // namespace sc::flow
