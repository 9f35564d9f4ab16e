#pragma once
// The yes/no pop-up: its yes button runs the caller's action, its close button only closes.
#include <string>

#include "game/ui/PopUp.h"

namespace sc {

class Dialogue : public PopUp {
  SC_OBJECT(Dialogue, PopUp)

  // Opens the dialogue with this title and message; nothing happens without a pop-up manager.
  static void Show(const std::string& _title, const std::string& _message, Action onComplete);

  ID id() const override { return ID::Dialogue; }
};

}  // namespace sc
