// Every committed sound loads as the game expects it: mono, 22050 Hz, audible, within full
// scale; loops run on from their end into their start without a click, and one-shots end in
// silence (a sound cut off mid-wave clicks at its end).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "content/audio/GameSounds.h"
#include "engine/audio/Sounds.h"

namespace sc {
namespace {

// Names listed here get the seam check, and all others must end in silence. A new loop has to be
// added both here and to the expected names below.
const std::set<std::string> kLoops = {
    "engine_loop", "truck_engine_loop", "tyre_skid",  "rotor_loop",   "fire_breath",
    "music_menu",  "music_city",        "music_race", "music_desert", "music_boss"};

TEST(GameSoundsTest, EveryCommittedSoundLoadsAndLoopsCleanly) {
  const std::set<std::string> expected = {
      "engine_loop",  "truck_engine_loop", "tyre_skid",  "rotor_loop",   "impact_light",
      "impact_heavy", "explosion",         "arm_gun",    "laser_charge", "laser_fire",
      "dino_roar",    "fire_breath",       "fireball",   "step_robot_1", "step_robot_2",
      "step_dino",    "transform_whoosh",  "ui_click",   "ui_confirm",   "ui_back",
      "coin",         "reward_jingle",     "music_menu", "music_city",   "music_race",
      "music_desert", "music_boss",        "car_horn",   "nitro"};
  // Collected from the folder and compared as a whole at the end, so a missing file fails the test
  // and so does an extra one.
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(Sounds::folder())) {
    if (entry.path().extension() != ".wav") continue;
    const std::string name = entry.path().stem().string();
    found.insert(name);
    SCOPED_TRACE(name);
    std::string error;
    AudioClipPtr clip = Sounds::LoadFile(entry.path(), &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->frequency(), 22050);
    const int n = clip->samples();
    // The RMS divides by this count and the last sample is read at n - 1, so an empty clip must
    // stop the test here.
    ASSERT_GT(n, 0);
    float peak = 0, maxStep = 0;
    double squares = 0;
    for (int i = 0; i < n; ++i) {
      const float v = clip->GetSample(i);
      peak = std::max(peak, std::fabs(v));
      squares += static_cast<double>(v) * v;
      // The largest jump between neighbouring samples, kept as the yardstick for a loop's seam.
      if (i > 0) maxStep = std::max(maxStep, std::fabs(v - clip->GetSample(i - 1)));
    }
    EXPECT_LE(peak, 0.95f) << "headroom for the mix";
    // Root mean square, not peak, so a single loud sample cannot make a quiet file pass. A steady
    // sine of peak 0.02 gives about 0.014 and fails.
    EXPECT_GT(std::sqrt(squares / n), 0.02) << "audible";
    const float last = clip->GetSample(n - 1);
    if (kLoops.count(name)) {
      // With a largest inner step of 0.08, a loop ending at 0.30 may restart at 0.25 (a step of
      // 0.05) but not at -0.10 (a step of 0.40).
      EXPECT_LE(std::fabs(clip->GetSample(0) - last), maxStep)
          << "the seam is no louder a step than any inside";
      if (name.rfind("music_", 0) == 0) EXPECT_GT(clip->lengthSeconds(), 10.0f);
    } else {
      EXPECT_LT(std::fabs(last), 0.01f) << "ends in silence";
    }
  }
  EXPECT_EQ(found, expected);
}

TEST(GameSoundsTest, EachSceneHasMusicOfItsOwn) {
  const AudioClipPtr clips[] = {content::MenuMusic(), content::GameMusic(), content::RaceMusic(),
                                content::DesertMusic(), content::BossMusic()};
  // Clips are compared by address, so two scenes handing out the same clip object would leave four
  // entries instead of five.
  std::set<const AudioClip*> distinct;
  for (const AudioClipPtr& c : clips) {
    ASSERT_NE(c, nullptr);
    distinct.insert(c.get());
  }
  EXPECT_EQ(distinct.size(), std::size(clips));
  ASSERT_NE(content::ButtonClickClip(), nullptr);
  EXPECT_LT(content::ButtonClickClip()->lengthSeconds(), 0.2f) << "a click, not a chime";
}

}  // namespace
}  // namespace sc
