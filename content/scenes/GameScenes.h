#pragma once
// The game's scenes and the templates of the scene flow.
namespace sc::content {

// Adds Splash, MainMenu, Gameplay, Race and Desert to the build list in that order (their
// positions are their SceneID values, so call this before any other scene is added) and
// registers the templates "UI/Loading", "UI/PopUpManager" and "AudioManager". Calling it again
// re-registers the same builders at the same positions.
void RegisterGameScenes();

}  // namespace sc::content
