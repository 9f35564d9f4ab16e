/*
 * Wires the home screen's buttons to the rating pop-up, the shop and two configurable web pages,
 * and leads on to mode selection; a page whose address is empty stays closed.
 */
#include "game/ui/Home.h"

#include "engine/services/Platform.h"
#include "game/ui/PopUp.h"
#include "game/ui/Shop.h"

namespace sc {

void Home::Awake() {
  Panel::Awake();
  Ref<Home> self(this);
  if (btn_RateUS) btn_RateUS->onClick.AddListener([] { PopUp::Open(PopUp::ID::RateUs); });
  if (btn_Shop)
    btn_Shop->onClick.AddListener([self] {
      if (self) Shop::Show(0, self.get());
    });
  if (btn_MoreGames)
    btn_MoreGames->onClick.AddListener([self] {
      if (self && !self->moreGamesURL.empty()) Platform::OpenURL(self->moreGamesURL);
    });
  if (btn_Privacy)
    btn_Privacy->onClick.AddListener([self] {
      if (self && !self->privacyURL.empty()) Platform::OpenURL(self->privacyURL);
    });
}

void Home::Play() {
  // The base call comes first for its click sound.
  Panel::Play();
  Panel::Open(ID::ModeSelection, "");
}

}  // namespace sc
