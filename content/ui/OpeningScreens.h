#pragma once
// The screens of the start-up scenes: the splash logo, and the first-run Desert scene's
// stand-in for its opening cutscenes (tap, or wait a few seconds, to go on to the main menu;
// the tap target is the full-screen "btn_Continue").
namespace sc {
class Transform;
}

namespace sc::content {

void BuildSplashScreen(Transform* canvas);
void BuildDesertScreen(Transform* canvas);

}  // namespace sc::content
