/*
 * Keeps the player's part state (worn robot, level, watched videos, ownership) in the key-value
 * store, and answers small questions about the catalogue. The accessors hold no state: each read
 * or write goes to the current store under a key built from the type and, except for the worn
 * choice, the robot index. Writes here are not committed; that is left to the caller.
 */
#include "game/customisation/Robot.h"

#include "engine/services/KeyValueStore.h"
#include "game/core/Core.h"
#include "game/core/SavedKeys.h"

namespace sc {

namespace {

KeyValueStore& Store() { return KeyValueStore::Current(); }

}  // namespace

float Robot::Part::maxvalue() const {
  if (upgrades.empty() || upgrades.back().values.empty()) return 0.f;
  const std::vector<float>& v = upgrades.back().values;
  // Averages the last level only: values 10, 20 and 30 give 60 / 3 = 20.
  float sum = 0.f;
  for (float x : v) sum += x;
  return sum / static_cast<float>(v.size());
}

int Robot::Part::getCurrent(Type _type) { return Store().GetInt(SavedKeys::Current(_type), 0); }
void Robot::Part::setCurrent(Type _type, int value) {
  Store().SetInt(SavedKeys::Current(_type), value);
}

int Robot::Part::getUpgradeIndex(Type _type, int robot) {
  // A part with no saved level counts as level 0, the first of its ladder.
  return Store().GetInt(SavedKeys::Upgrade(_type, robot), 0);
}
void Robot::Part::setUpgradeIndex(Type _type, int robot, int index) {
  Store().SetInt(SavedKeys::Upgrade(_type, robot), index);
}

int Robot::Part::getWatchedVideos(Type _type, int robot) {
  return Store().GetInt(SavedKeys::Videos(_type, robot), 0);
}
void Robot::Part::setWatchedVideos(Type _type, int robot, int index) {
  Store().SetInt(SavedKeys::Videos(_type, robot), index);
}

int Robot::Part::Upgrade::getWatchedVideos(Type _type, int robot) {
  return Store().GetInt(SavedKeys::UpgradeVideos(_type, robot), 0);
}
void Robot::Part::Upgrade::setWatchedVideos(Type _type, int robot, int index) {
  Store().SetInt(SavedKeys::UpgradeVideos(_type, robot), index);
}

bool Robot::Part::isUnlocked(Type _type, int robot) {
  const Core* core = Core::Inst();
  const Part* part = nullptr;
  // An index outside the catalogue, or a robot without this type, leaves part null, so the saved
  // key alone decides.
  if (core && robot >= 0 && robot < static_cast<int>(core->robots.size()))
    part = core->robots[robot].Find(_type);
  if (part && (part->currency == Currency::None || part->price == 0)) return true;
  return Store().GetInt(SavedKeys::PartUnlock(_type, robot), 0) == 1;
}

void Robot::Part::Unlocked(Type _type, int robot) {
  Store().SetInt(SavedKeys::PartUnlock(_type, robot), 1);
}

const Robot::Part* Robot::Find(Part::Type type) const {
  for (const Part& p : parts)
    if (p.type == type) return &p;
  return nullptr;
}

}  // namespace sc
