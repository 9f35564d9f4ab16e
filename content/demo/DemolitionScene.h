#pragma once
// "Demolition": the gameplay scene's Career level 0 played by a script, to watch (and take
// pictures of) a level's destruction and its end. Once the player stands in the city, the
// building most in view is struck at 1 s and breaks at 5 s; three more are struck at 5 s, and
// their fall at 9 s reaches the target and opens the success screen.

namespace sc::content {

inline constexpr const char* kDemolitionSceneName = "Demolition";

// Registers the scene once per process; the game's scenes must be registered too.
void RegisterDemolitionScene();

}  // namespace sc::content
