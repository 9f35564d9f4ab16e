#pragma once
// Modal message boxes. Every pop-up lives under the one persistent PopUpManager and is shown
// only through PopUp::Open, so at most one is shown at a time. The base is the plain message
// pop-up (title, description, an OK and a close button); the typed pop-ups derive from it and
// answer to their own identifier.
//
//   PopUp* p = PopUp::Open(PopUp::ID::Message);
//   if (p) { p->Title->text("Congratulations"); p->Desc->text("..."); }
//
// Callers fill the texts and the completion action of the pop-up Open returns; a pop-up keeps
// its texts between openings, but closing always clears its completion action.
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
  // Closes the shown pop-up (hiding it and clearing its completion action) and shows the one
  // answering to `id`. None, or an identifier no pop-up answers to, only closes. Null while
  // no pop-up manager exists.
  static PopUp* Open(ID id);
  // From the manager's list (destroyed entries skipped), else from the manager's direct
  // children in order, the one found being appended to the list.
  static PopUp* Get(ID id);

  virtual ID id() const { return ID::Message; }
  // Wires the buttons, once, when the pop-up is first shown. The yes button runs the
  // completion action before it closes, so a pop-up opened by that action directly is closed
  // again at once; one opened later (when an advert's reward arrives) stays.
  void Awake() override;
};

// Owns every pop-up for the whole run: one object, created from the template
// "UI/PopUpManager" by a job queued after the first scene has loaded, that survives scene
// loads. Until that job has run no pop-up can be opened.
class PopUpManager : public Behaviour {
  SC_OBJECT(PopUpManager, Behaviour)

  inline static constexpr const char* kTemplatePath = "UI/PopUpManager";

  // Need not be complete: PopUp::Get also finds pop-ups among the object's direct children.
  std::vector<Ref<PopUp>> popUps;

  static void Reflect(Reflector<PopUpManager>& r) { r.Field("popUps", &PopUpManager::popUps); }

  static PopUpManager* Inst();

  // Start-up hook, once per run before the first scene loads (after MainThreadQueue::Init):
  // after each scene load while no manager exists, queues the job that creates it.
  static void InstallStartupHook();
  // The job: instantiates the template unless a manager exists. A missing template, or one
  // without a PopUpManager, is reported with one error line (and a warning that pop-ups are
  // off) and not tried again while the same job host runs, that is for the rest of the
  // application run; the game then goes on without pop-ups.
  static void Create();

  void Awake() override;
};

template <>
struct EnumNames<PopUp::ID> {
  static constexpr std::pair<PopUp::ID, const char*> values[] = {
      {PopUp::ID::None, "None"},         {PopUp::ID::Message, "Message"},
      {PopUp::ID::Dialogue, "Dialogue"}, {PopUp::ID::WatchVideo, "WatchVideo"},
      {PopUp::ID::RateUs, "RateUs"},     {PopUp::ID::Unlock, "Unlock"},
      {PopUp::ID::Gift, "Gift"},         {PopUp::ID::Boss, "Boss"},
      {PopUp::ID::Exit, "Exit"}};
};

}  // namespace sc
