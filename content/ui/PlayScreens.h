#pragma once
// The pause, success and failure screens of the playing scenes (Gameplay, Race), registered
// on the scene's menu and hidden.
//
// Object names scripts and tests tap:
//   Paused        btn_Resume (btn_Next), btn_PauseRestart, btn_PauseHome
//   Success       btn_SuccessNext (btn_Next), btn_SuccessRestart, btn_SuccessHome, btn_Double
//   Fail          btn_FailRestart, btn_FailHome
namespace sc {
class Menu;
class Transform;
}  // namespace sc

namespace sc::content {

void BuildPlayScreens(Menu* menu, Transform* canvas);

}  // namespace sc::content
