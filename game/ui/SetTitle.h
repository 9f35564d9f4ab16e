#pragma once
// Beside each menu panel: each time the panel is shown, the information bar takes this
// screen's title (the name of the panel's object) and its header and background settings.
#include "engine/core/Behaviour.h"

namespace sc {

class InfoBar;

class SetTitle : public Behaviour {
  SC_OBJECT(SetTitle, Behaviour)

  bool showHeaderBG = true;
  bool showBG = true;

  static void Reflect(Reflector<SetTitle>& r) {
    r.Field("bar", &SetTitle::bar_)
        .Field("showHeaderBG", &SetTitle::showHeaderBG)
        .Field("showBG", &SetTitle::showBG);
  }

  // The bar this screen configures: the one set when the scene was authored, else the
  // scene's bar (Menu::info, then InfoBar::Inst). Null when the scene has none.
  InfoBar* bar() const;
  void bar(InfoBar* value);

  void OnEnable() override;

 private:
  Ref<InfoBar> bar_;
};

}  // namespace sc
