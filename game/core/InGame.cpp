/*
 * Two shortcuts into Loading::Load, both with a bar of at least 2.5 seconds.
 */
#include "game/core/InGame.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/Loading.h"

namespace sc {

void InGame::Restart(AdFormat format) {
  // The cast relies on SceneID values matching the build list positions.
  auto current = static_cast<SceneID>(SceneManager::GetActiveScene().buildIndex());
  Loading::Load(current, 2.5f, format);
}

void InGame::Home(AdFormat format) {
  Time::timeScale(1);
  Loading::Load(SceneID::MainMenu, 2.5f, format);
}

}  // namespace sc
