// Every registered scene loads headless and runs a few hundred frames without an error line
// and without leaving objects behind when it is replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class SceneSmokeTest : public test::EngineFixture {};

TEST_F(SceneSmokeTest, EveryRegisteredSceneRunsCleanAndUnloads) {
  content::RegisterAll();
  content::InstallStartupHooks();
  std::vector<std::string> activated;
  int listener = SceneManager::AddSceneLoadedListener(
      [&](Scene& scene) { activated.push_back(scene.name()); });
  ASSERT_GT(SceneManager::sceneCountInBuildSettings(), 0);
  SceneManager::AddToBuild("Empty", [](Scene&) {});
  for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i) {
    std::string name = SceneManager::GetSceneNameByBuildIndex(i);
    if (name == "Empty") continue;
    SCOPED_TRACE(name);
    LogCapture log;
    activated.clear();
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
  }
  SceneManager::RemoveSceneLoadedListener(listener);
}

}  // namespace
}  // namespace sc
