/*
 * Starts the game headless with an explicit save folder and then looks at the disk, to show that
 * the save lands there and the default places stay untouched.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/KeyValueStore.h"
#include "tests/engine/services/ScopedEnv.h"
#include "tests/engine/services/TempFolder.h"

namespace sc::app {
namespace {

namespace fs = std::filesystem;
using sc::testing::ScopedEnv;
using sc::testing::TempFolder;

// A player who keeps the save elsewhere finds no empty folder made in their home.
TEST(HeadlessRunnerTest, SaveOptionLeavesTheDefaultFolderAlone) {
  TempFolder root;
  const std::string home = (root / "home").string();
  const std::string xdg = (root / "xdg").string();
  const fs::path save = root / "save";
  // Neither folder has been created under the fresh root, so finding one at the end means the game
  // made it.
  ScopedEnv homeEnv("HOME", home.c_str());
  ScopedEnv xdgEnv("XDG_DATA_HOME", xdg.c_str());
  ScopedEnv saveEnv("SHIFTCITY_SAVE_DIR", nullptr);
  std::string error;
  auto options = ParseRunnerOptions({"--headless", "--save", save.string()}, error);
  ASSERT_TRUE(options) << error;

  Engine::Reset();
  LogCapture log;
  std::ostringstream out;
  EXPECT_TRUE(StartGame(*options, out)) << out.str();
  Engine::Shutdown();
  // Both current services are process-wide, so they are cleared here to keep this run's objects
  // from reaching the next test.
  KeyValueStore::SetCurrent(nullptr);
  Analytics::SetCurrent(nullptr);
  Engine::Reset();

  EXPECT_TRUE(fs::exists(save / "save.db"));
  EXPECT_FALSE(fs::exists(xdg));
  EXPECT_FALSE(fs::exists(home));
  // The capture was set up before StartGame, so errors from starting and from shutting down both
  // count.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sc::app
