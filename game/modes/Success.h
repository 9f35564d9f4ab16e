#pragma once
// The level-won screen of the playing scenes: the payout in coins and diamonds (offered
// doubled for a rewarded video), next, restart and home. The payout reaches the saved
// balances only when the screen goes away (another screen replaces it or the scene is left),
// so doubling before leaving pays twice the amounts, once.
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

namespace sc {

class Success : public Panel {
  SC_OBJECT(Success, Panel)

  Ref<Button> btn_Restart;
  Ref<Button> btn_Home;
  Ref<Text> txtCoins;
  Ref<Text> txtDiamonds;
  Ref<Text> txtCoinsDouble;
  Ref<Text> txtDiamondsDouble;
  // Offers the doubling video (may be absent: no doubling).
  Ref<Button> btnDouble;

  static void Reflect(Reflector<Success>& r) {
    r.Field("btn_Restart", &Success::btn_Restart)
        .Field("btn_Home", &Success::btn_Home)
        .Field("txtCoins", &Success::txtCoins)
        .Field("txtDiamonds", &Success::txtDiamonds)
        .Field("txtCoinsDouble", &Success::txtCoinsDouble)
        .Field("txtDiamondsDouble", &Success::txtDiamondsDouble)
        .Field("btnDouble", &Success::btnDouble);
  }

  // Opens the success screen with this payout and freezes the game; null when the scene has
  // no success screen or the running mode's level was lost (the player died).
  static Success* Show(int Coins, int Diamonds);

  int coins() const { return c_; }
  int diamonds() const { return d_; }

  ID id() const override { return ID::Success; }
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  // Next: the mode in play moves on one level, then the scene reloads as restart does.
  void Play() override;

 private:
  void ShowAmounts();
  int c_ = 0;
  int d_ = 0;
};

}  // namespace sc
