// Every registered scene loads headless and runs a few hundred frames without an error line
// and without leaving objects behind when it is replaced. One test per scene, so a slow build
// (the sanitizers) gives each scene its own time.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

std::vector<std::string> RegisteredScenes() {
  content::RegisterAll();
  std::vector<std::string> names;
  for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
    names.push_back(SceneManager::GetSceneNameByBuildIndex(i));
  return names;
}

class SceneSmokeTest : public test::EngineFixture,
                       public ::testing::WithParamInterface<std::string> {};

TEST_P(SceneSmokeTest, RunsCleanAndUnloads) {
  content::RegisterAll();
  content::InstallStartupHooks();
  const std::string& name = GetParam();
  std::vector<std::string> activated;
  int listener = SceneManager::AddSceneLoadedListener(
      [&](Scene& scene) { activated.push_back(scene.name()); });
  SceneManager::AddToBuild("Empty", [](Scene&) {});
  LogCapture log;
  ASSERT_NE(SceneManager::LoadSceneAsync(name), nullptr);
  Frames(300, 1.0 / 60);
  // A scene may move on by itself (the splash screen loads the next one): let that finish.
  for (int i = 0; i < 3000 && SceneManager::isLoading(); ++i) Frames(1, 1.0 / 60);
  Frames(120, 1.0 / 60);
  ASSERT_FALSE(activated.empty());
  EXPECT_EQ(activated.front(), name);
  EXPECT_EQ(log.Count(LogLevel::Error), 0)
      << (log.lines().empty() ? "" : log.lines().front().text);
  SceneManager::LoadSceneAsync("Empty");
  Frames(3);
  EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), 0u);
  SceneManager::RemoveSceneLoadedListener(listener);
}

TEST(SceneSmokeListTest, TheGameRegistersScenes) { EXPECT_FALSE(RegisteredScenes().empty()); }

INSTANTIATE_TEST_SUITE_P(EveryRegisteredScene, SceneSmokeTest,
                         ::testing::ValuesIn(RegisteredScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string id;
                           for (char c : info.param)
                             id += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
                           return id;
                         });

}  // namespace
}  // namespace sc
