/*
 * Builds the store keys that depend on a mode, part, power, pad, button or number by joining a
 * fixed prefix to the value given. The two local Join helpers do the work and the public builders
 * supply the prefixes. The result is the save format itself: with a changed prefix or separator,
 * values already saved would read as absent. Names go in as given, without a check.
 */
#include "game/core/SavedKeys.h"

namespace sc {

namespace {

std::string Join(std::string_view prefix, std::string_view name) {
  std::string key(prefix);
  key += name;
  return key;
}

// The number goes last, after an underscore: "Upgrade_", "Head" and 2 give "Upgrade_Head_2".
std::string Join(std::string_view prefix, std::string_view name, int number) {
  std::string key = Join(prefix, name);
  key += '_';
  key += std::to_string(number);
  return key;
}

}  // namespace

std::string SavedKeys::Pack(int pack) { return Join("Pack_", std::to_string(pack)); }
std::string SavedKeys::ModeUnlocked(std::string_view mode) { return Join("Mode_Unlocked_", mode); }
std::string SavedKeys::CurrentLevel(std::string_view mode) { return Join("Current_Level_", mode); }
std::string SavedKeys::UnlockedLevels(std::string_view mode) {
  return Join("Unlocked_Levels_", mode);
}
std::string SavedKeys::Level(std::string_view mode) { return Join("Level_", mode); }
std::string SavedKeys::RaceCarUnlocked(int carIndex) {
  return Join("RaceCarUnlocked_", std::to_string(carIndex));
}
std::string SavedKeys::Current(std::string_view partType) { return Join("Current_", partType); }
std::string SavedKeys::Upgrade(std::string_view partType, int robot) {
  return Join("Upgrade_", partType, robot);
}
std::string SavedKeys::Videos(std::string_view partType, int robot) {
  return Join("Videos_", partType, robot);
}
std::string SavedKeys::UpgradeVideos(std::string_view partType, int robot) {
  return Join("Upgrade_Videos_", partType, robot);
}
std::string SavedKeys::PartUnlock(std::string_view partType, int robot) {
  return Join("Part_Unlock_", partType, robot);
}
std::string SavedKeys::PowerUnlocked(std::string_view power) {
  return Join("Power_Unlocked_", power);
}
// The pad is joined first, then the button, then the axis: "RobotControls" and "btn_Guns" give
// "Settings_Pad_RobotControls_btn_Guns_X". PadOffsetY must differ in the last letter only, as the
// two are read and deleted as a pair.
std::string SavedKeys::PadOffsetX(std::string_view pad, std::string_view button) {
  return Join(Join("Settings_Pad_", pad) + "_", button) + "_X";
}
std::string SavedKeys::PadOffsetY(std::string_view pad, std::string_view button) {
  return Join(Join("Settings_Pad_", pad) + "_", button) + "_Y";
}
std::string SavedKeys::Watched(std::string_view buttonId) { return Join("Watched_", buttonId); }

}  // namespace sc
