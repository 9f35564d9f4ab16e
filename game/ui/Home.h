#pragma once
// The home screen of the main menu: play (on to mode selection), the shop, the rating
// pop-up and the maker's store and privacy pages.
#include <string>

#include "game/ui/Panel.h"

namespace sc {

class Home : public Panel {
  SC_OBJECT(Home, Panel)

  Ref<Button> btn_RateUS;
  Ref<Button> btn_MoreGames;
  Ref<Button> btn_Privacy;
  Ref<Button> btn_Shop;
  // The maker's developer page in the app store and its privacy-policy page (configuration).
  std::string moreGamesURL;
  std::string privacyURL;

  static void Reflect(Reflector<Home>& r) {
    r.Field("btn_RateUS", &Home::btn_RateUS)
        .Field("btn_MoreGames", &Home::btn_MoreGames)
        .Field("btn_Privacy", &Home::btn_Privacy)
        .Field("btn_Shop", &Home::btn_Shop)
        .Field("moreGamesURL", &Home::moreGamesURL)
        .Field("privacyURL", &Home::privacyURL);
  }

  ID id() const override { return ID::Home; }
  void Awake() override;
  // On to mode selection.
  void Play() override;
};

}  // namespace sc
