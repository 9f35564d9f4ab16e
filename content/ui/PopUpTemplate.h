#pragma once
// The template "UI/PopUpManager": the persistent pop-up manager with every pop-up of the game
// (message, dialogue, video offer, rating, part unlock, exit), each a hidden direct child.
//
// Object names scripts and tests tap (only one pop-up is shown at a time):
//   pop_Message     btn_Yes (OK), btn_Close
//   pop_Dialogue    btn_Yes, btn_Close (No)
//   pop_WatchVideo  btn_Yes (Watch), btn_Close
//   pop_RateUs      btn_Star1 .. btn_Star5, btn_Rate, btn_Close
//   pop_Unlock      btn_Yes (Buy), btn_Close
//   pop_Exit        btn_Leave, btn_Close (Stay)
namespace sc {
class GameObject;
}

namespace sc::content {

GameObject* BuildPopUpManager();

}  // namespace sc::content
