// Every registered scene loads headless and runs a few hundred frames without an error line
// and without leaving objects behind when it is replaced.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class SceneSmokeTest : public test::EngineFixture {};

TEST_F(SceneSmokeTest, EveryRegisteredSceneRunsCleanAndUnloads) {
  content::RegisterAll();
  ASSERT_GT(SceneManager::sceneCountInBuildSettings(), 0);
  SceneManager::AddToBuild("Empty", [](Scene&) {});
  for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i) {
    std::string name = SceneManager::GetSceneNameByBuildIndex(i);
    if (name == "Empty") continue;
    SCOPED_TRACE(name);
    LogCapture log;
    ASSERT_NE(SceneManager::LoadSceneAsync(name), nullptr);
    Frames(300, 1.0 / 60);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), name);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    SceneManager::LoadSceneAsync("Empty");
    Frames(3);
    EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), 0u);
  }
}

}  // namespace
}  // namespace sc
