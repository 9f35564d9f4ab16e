#pragma once
// Modal message boxes. Every pop-up lives under the one persistent PopUpManager and is shown
// only through PopUp::Open, so at most one is shown. The base is the plain message pop-up;
// the typed pop-ups arrive with their subsystems.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Action.h"

namespace sc {

class PopUp : public Behaviour {
  SC_OBJECT(PopUp, Behaviour)

 public:
  enum class ID : int32_t {
    None = 0,
    Message = 1,
    Dialogue = 2,
    WatchVideo = 3,
    RateUs = 4,
    Unlock = 5,
    Gift = 6,
    Boss = 7,
    Exit = 8,
  };

  // Closes without running the completion action (may be absent).
  Ref<Button> btnClose;
  // Runs the completion action, then closes (may be absent).
  Ref<Button> btnYes;
  // Cleared whenever the pop-up is closed through Open.
  Action _onComplete;
  Ref<Text> Title;
  Ref<Text> Desc;

  static void Reflect(Reflector<PopUp>& r) {
    r.Field("btnClose", &PopUp::btnClose)
        .Field("btnYes", &PopUp::btnYes)
        .Field("Title", &PopUp::Title)
        .Field("Desc", &PopUp::Desc);
  }

  // The pop-up shown now, or null.
  static PopUp* active();
  // Closes the shown pop-up (clearing its completion action) and shows the one answering to
  // `id`; None, or an identifier no pop-up answers to, only closes.
  static PopUp* Open(ID id);
  // From the manager's list, else from the manager's direct children (then added to the list).
  static PopUp* Get(ID id);

  virtual ID id() const { return ID::Message; }
  void Start() override;
};

// Owns every pop-up for the whole run (its object survives scene loads).
class PopUpManager : public Behaviour {
  SC_OBJECT(PopUpManager, Behaviour)

  std::vector<Ref<PopUp>> popUps;

  static void Reflect(Reflector<PopUpManager>& r) { r.Field("popUps", &PopUpManager::popUps); }

  static PopUpManager* Inst();
  void Awake() override;
};

}  // namespace sc
