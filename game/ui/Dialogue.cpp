/*
 * Opens the pop-up, fills the labels it has and leaves the action with it for later.
 */
#include "game/ui/Dialogue.h"

namespace sc {

void Dialogue::Show(const std::string& _title, const std::string& _message, Action onComplete) {
  PopUp* p = PopUp::Open(ID::Dialogue);
  if (!p) return;
  if (p->Title) p->Title->text(_title);
  if (p->Desc) p->Desc->text(_message);
  p->_onComplete = std::move(onComplete);
}

}  // namespace sc
