/*
 * Pins down the exact text of the keys under which progress is saved, and the defaults that apply
 * when a key is absent. A changed spelling would make existing saves unreadable under the new key,
 * so the expected strings are written out in full. Keys that contain an enumeration value get its
 * name through EnumNames, which is specialised here for two local enumerations. Part types use the
 * real Robot::Part::Type.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/core/SavedKeys.h"
#include "game/customisation/Robot.h"

namespace sc {
namespace saved_keys_test {
// Stand-ins with the names and values of the game's own enumerations.
enum class ModeID { None = 0, Career = 1, Race = 2, Freeplay = 3 };
// The numbers jump from 3 to 10, so a name has to be found by value and cannot be an index into
// the list.
enum class PowerType { Kick = 0, Throw = 1, Tornado = 2, MultiTornado = 3, Poison = 10 };
}  // namespace saved_keys_test

// Specialised in the namespace of the primary template, and ahead of the first key built from this
// enumeration, as the language requires.
template <>
struct EnumNames<saved_keys_test::ModeID> {
  using E = saved_keys_test::ModeID;
  static constexpr std::pair<E, const char*> values[] = {
      {E::None, "None"}, {E::Career, "Career"}, {E::Race, "Race"}, {E::Freeplay, "Freeplay"}};
};
template <>
struct EnumNames<saved_keys_test::PowerType> {
  using E = saved_keys_test::PowerType;
  // Each entry pairs a value with the text that goes into the key. A value left out is written as
  // its number.
  static constexpr std::pair<E, const char*> values[] = {{E::Kick, "Kick"},
                                                         {E::Throw, "Throw"},
                                                         {E::Tornado, "Tornado"},
                                                         {E::MultiTornado, "MultiTornado"},
                                                         {E::Poison, "Poison"}};
};

namespace {

using saved_keys_test::ModeID;
using saved_keys_test::PowerType;
using Type = Robot::Part::Type;

TEST(SavedKeysTest, KeysAreSpelledExactly) {
  // Plain constants are converted to std::string so that they share one table with the built keys.
  // Numbers are appended without padding, as in Pack_12, and for parts the type comes before the
  // robot, as in Upgrade_Head_3. CurrentLevel accepts a mode or its name as text, and both follow
  // the same pattern.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {std::string(SavedKeys::CoinsEarned), "CoinsEarned"},
      {std::string(SavedKeys::DiamondsEarned), "DiamondsEarned"},
      {std::string(SavedKeys::Current_Pack), "Current_Pack"},
      {SavedKeys::Pack(0), "Pack_0"},
      {SavedKeys::Pack(12), "Pack_12"},
      {std::string(SavedKeys::AssemblyWalkthrough), "AssemblyWalkthrough"},
      {std::string(SavedKeys::UpgradeWalkthrough), "UpgradeWalkthrough"},
      {SavedKeys::ModeUnlocked(ModeID::Freeplay), "Mode_Unlocked_Freeplay"},
      {SavedKeys::CurrentLevel(ModeID::Career), "Current_Level_Career"},
      {SavedKeys::CurrentLevel("Race"), "Current_Level_Race"},
      {SavedKeys::UnlockedLevels(ModeID::Career), "Unlocked_Levels_Career"},
      {SavedKeys::Level(ModeID::Freeplay), "Level_Freeplay"},
      {SavedKeys::Level(ModeID::Race), "Level_Race"},
      {std::string(SavedKeys::RaceModeCar), "RaceModeCar"},
      {SavedKeys::RaceCarUnlocked(3), "RaceCarUnlocked_3"},
      {std::string(SavedKeys::RaceLevelBestTime), "RaceLevelBestTime"},
      {SavedKeys::Current(Type::Legs), "Current_Legs"},
      {SavedKeys::Upgrade(Type::Head, 3), "Upgrade_Head_3"},
      {SavedKeys::Upgrade(Type::Torso, 2), "Upgrade_Torso_2"},
      {SavedKeys::Videos(Type::Arms, 10), "Videos_Arms_10"},
      {SavedKeys::UpgradeVideos(Type::Legs, 0), "Upgrade_Videos_Legs_0"},
      {SavedKeys::PartUnlock(Type::Torso, 1), "Part_Unlock_Torso_1"},
      {SavedKeys::PowerUnlocked(PowerType::MultiTornado), "Power_Unlocked_MultiTornado"},
      {SavedKeys::PowerUnlocked(PowerType::Poison), "Power_Unlocked_Poison"},
      {SavedKeys::Watched("btn_Freeplay"), "Watched_btn_Freeplay"},
      {std::string(SavedKeys::RateUs), "RateUs"},
      // A value without a name must not borrow another value's key.
      {SavedKeys::PowerUnlocked(static_cast<PowerType>(99)), "Power_Unlocked_99"},
  };
  for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST(SavedKeysTest, DefaultsThatAreNotZero) {
  // Pack 0 defaults to 1 and the others tried to 0, so a fresh save starts with the first pack
  // alone.
  const std::vector<std::pair<int, int>> packs = {{0, 1}, {1, 0}, {7, 0}};
  for (auto [pack, expected] : packs) EXPECT_EQ(SavedKeys::PackDefault(pack), expected) << pack;
  // Career and Race are open from the start; Freeplay stays locked until its key is saved.
  const std::vector<std::pair<ModeID, int>> modes = {
      {ModeID::Career, 1}, {ModeID::Race, 1}, {ModeID::Freeplay, 0}, {ModeID::None, 0}};
  for (auto [mode, expected] : modes)
    EXPECT_EQ(SavedKeys::ModeUnlockedDefault(mode), expected) << SavedKeys::Name(mode);
}

}  // namespace
}  // namespace sc
