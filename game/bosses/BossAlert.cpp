/*
 * Fills the boss pop-up from two facts: how the saved Career level compares with the boss's
 * SpawnAfterLevel, and whether its agent is set. Show reads both once and passes them to TitleFor
 * and DescFor, so title, description and sound agree on one case. The close action is stored on
 * the pop-up, or run at once when none opens.
 */
#include "game/bosses/BossAlert.h"

#include "engine/services/KeyValueStore.h"
#include "game/bosses/Boss.h"
#include "game/core/SavedKeys.h"
#include "game/modes/Mode.h"

namespace sc {
namespace {

int CareerLevel() {
  return KeyValueStore::Current().GetInt(SavedKeys::CurrentLevel(Mode::ID::Career), 0);
}

std::string PowerName(const Boss& boss) {
  return boss.power ? Power::Name(boss.power->powerType) : boss.title;
}

}  // namespace

std::string BossAlert::TitleFor(const Boss& boss, int level, bool alive) {
  if (level != boss.SpawnAfterLevel) return PowerName(boss) + "Master has been alerted !";
  return alive ? PowerName(boss) + "Master has arrived !" : "Wow";
}

std::string BossAlert::DescFor(const Boss& boss, int level, bool alive) {
  if (level != boss.SpawnAfterLevel) {
    // With SpawnAfterLevel 5, level 4 gives n = 1 and "1 Level", level 2 gives "3 Levels".
    const int n = boss.SpawnAfterLevel - level;
    return "He will be arriving after " + std::to_string(n) + " Level" + (n == 1 ? "" : "s");
  }
  return alive ? "Kill him to get his power" : "You have gained a new power";
}

BossAlert* BossAlert::Show(Boss& boss, Action _onClose) {
  auto* pop = dynamic_cast<BossAlert*>(PopUp::Open(ID::Boss));
  if (!pop) {
    if (_onClose) _onClose();
    return nullptr;
  }
  const int level = CareerLevel();
  const bool alive = static_cast<bool>(boss.agent);
  if (pop->img) pop->img->sprite(boss.sprite);
  if (pop->Title) pop->Title->text(TitleFor(boss, level, alive));
  if (pop->Desc) pop->Desc->text(DescFor(boss, level, alive));
  // A boss still to come is announced without a sound.
  if (level == boss.SpawnAfterLevel && pop->sound) {
    if (const AudioClipPtr& clip = alive ? pop->alert : pop->done) pop->sound->PlayOneShot(clip);
  }
  pop->_onComplete = std::move(_onClose);
  return pop;
}

}  // namespace sc
