#pragma once
// What the scripted players share: when a person could press anything at all, and a tap that
// lands only where a finger would reach the button.
namespace sc {
class GameObject;
class ScriptedInput;
}  // namespace sc

namespace sc::app {

// Active in the hierarchy (a null object is not).
bool Shown(GameObject* obj);
// Nothing keeps a person from pressing: no loading screen, no advert showing, no advert lock.
bool GameReady();
// Taps the centre of the shown UI object `name` when that is what a finger there hits (nothing
// drawn over it); false, with nothing tapped, otherwise.
bool TapReachable(ScriptedInput& input, const char* name);

}  // namespace sc::app
