#pragma once
// The main-menu scene's screens: the information bar and every menu panel (home, mode
// selection, robot assembly and upgrade, transformation packs, shop, car selection), each
// registered on the scene's menu with its parent link for the back button.
//
// Object names scripts and tests tap (unique within the scene):
//   InfoBar        btn_Back, btn_WatchAd, btn_Coins, btn_Diamonds (title: Header/Title)
//   Home           btn_Play (btn_Next), btn_Shop, btn_RateUs, btn_MoreGames, btn_Privacy
//   Select Mode    btn_Career, btn_Freeplay, btn_Race (mode buttons)
//   Your Robot     btn_Upgrade, btn_AssemblyNext (btn_Next)
//   Upgrade        btn_UpgradePart (btn_Next)
//   Packs          btn_PackLeft, btn_PackRight, btn_PackBuy, btn_PackPlay (btn_Next)
//   Shop           tab_Coins, tab_Diamonds, tab_Offers (toggles), btn_ShopVideo
//   Select Car     btn_CarPlay (btn_Next)
namespace sc {
class Menu;
class Transform;
}  // namespace sc

namespace sc::content {

// The coin price of the Freeplay mode on the mode-selection screen.
inline constexpr int kFreeplayCost = 10000;  // without a catalogue (its FreeplayCost)

void BuildMainMenuScreens(Menu* menu, Transform* canvas);

}  // namespace sc::content
