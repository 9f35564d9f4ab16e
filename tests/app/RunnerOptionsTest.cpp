/*
 * Checks how command-line arguments become RunnerOptions, and that bad ones give no result but a
 * message that tells the user what was wrong. The tests go through Parse(), which hands back the
 * optional result and, on request, the error text. Accepted input is compared field by field,
 * including defaults and options that switch on others. Refused input is table driven, with one
 * table for missing values and bad combinations and another for malformed or out-of-range numbers.
 * The last test holds the accepted limits, so a change of range has to be made in both places.
 */
#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"

namespace sc::app {
namespace {

// The error is copied out whether or not parsing succeeded. Tests that need only the options leave
// the pointer null.
std::optional<RunnerOptions> Parse(std::vector<std::string> args, std::string* error = nullptr) {
  std::string e;
  auto o = ParseRunnerOptions(args, e);
  if (error) *error = e;
  return o;
}

TEST(RunnerOptionsTest, ReadsEveryOption) {
  auto o =
      Parse({"--scene",     "Demo",    "--screenshot", "out.png",        "--frames",   "30",
             "--size",      "800x600", "--fullscreen", "--mute",         "--autoplay", "--tap",
             "btn_Play@12", "--save",  "/tmp/x",       "--random-state", "9",          "--no-vsync",
             "--skinning",  "cpu"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->scene, "Demo");
  EXPECT_EQ(o->screenshot->string(), "out.png");
  EXPECT_EQ(*o->frames, 30);
  EXPECT_EQ(o->width, 800);
  EXPECT_EQ(o->height, 600);
  // vsync and headless are checked as false: the first is turned off by --no-vsync, the second was
  // not given.
  EXPECT_TRUE(o->fullscreen && o->mute && o->autoplay && !o->vsync && !o->headless);
  EXPECT_EQ(o->tapObject, "btn_Play");
  EXPECT_EQ(o->tapFrame, 12);
  EXPECT_EQ(o->saveFolder->string(), "/tmp/x");
  EXPECT_EQ(*o->randomState, 9u);
  EXPECT_FALSE(o->gpuSkinning);

  // --check-save is given together with --commit-log because it is refused without it.
  auto harness = Parse(
      {"--headless", "--record", "a.replay", "--commit-log", "c.log", "--check-save", "save"});
  ASSERT_TRUE(harness);
  EXPECT_EQ(harness->record->string(), "a.replay");
  EXPECT_EQ(harness->commitLog->string(), "c.log");
  EXPECT_EQ(harness->checkSave->string(), "save");
  EXPECT_EQ(Parse({"--headless", "--replay", "b.replay"})->replay->string(), "b.replay");
  EXPECT_EQ(Parse({"--record", "w.replay"})->record->string(), "w.replay") << "a window records";

  auto start = Parse({"--set", "Current_Level_Career=2", "--set", "Coins=-5", "--until", "won"});
  ASSERT_TRUE(start);
  // --set may be repeated, and the values keep the order of the command line. The ASSERT guards
  // the indexing below.
  ASSERT_EQ(start->setValues.size(), 2u);
  EXPECT_EQ(start->setValues[0].key, "Current_Level_Career");
  EXPECT_EQ(start->setValues[0].intValue, 2);
  EXPECT_EQ(start->setValues[1].intValue, -5);
  EXPECT_EQ(start->until, "won");

  auto headless = Parse({"--headless", "--tap", "btn_Play"});
  ASSERT_TRUE(headless);
  EXPECT_TRUE(headless->headless);
  EXPECT_EQ(headless->tapFrame, 10) << "a tap without a frame happens at frame 10";
  EXPECT_TRUE(headless->gpuSkinning) << "skinned on the GPU unless asked otherwise";

  auto shop = Parse({"--play", "popups", "--store", "buy,fail,cancel"});
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->play, "popups");
  // --autoplay was not given here; --play popups switches it on by itself.
  EXPECT_TRUE(shop->autoplay);
  EXPECT_EQ(shop->storeSettings, "buy,fail,cancel");
}

TEST(RunnerOptionsTest, RefusesBadInputWithAReason) {
  struct Case {
    std::vector<std::string> args;
    // A fragment that the message must contain, not the whole text, so the wording around it may
    // change.
    const char* mentions;
  } cases[] = {
      {{"--size", "800"}, "--size"},
      {{"--size", "800x"}, "--size"},
      {{"--size", "10x10"}, "--size"},
      {{"--size", "800x600x2"}, "--size"},
      {{"--frames"}, "needs a value"},
      {{"--tap", "@5"}, "UI object"},
      {{"--tap", "btn@x"}, "NAME@FRAME"},
      {{"--headless", "--screenshot", "a.png"}, "--headless"},
      {{"--frames", "3", "--seconds", "2"}, "not both"},
      {{"--warp"}, "unknown option"},
      {{"--skinning", "vertex"}, "gpu or cpu"},
      {{"--set", "Coins"}, "KEY=VALUE"},
      {{"--set", "=5"}, "KEY=VALUE"},
      {{"--set", "Coins=lots"}, "KEY=VALUE"},
      {{"--set", "Coins'; DROP=1"}, "KEY=VALUE"},
      {{"--until", ""}, "--until needs"},
      {{"--replay", "a.replay"}, "--replay needs --headless"},
      {{"--headless", "--record", "a", "--replay", "b"}, "not both"},
      {{"--check-save", "save"}, "--check-save needs --commit-log"},
      {{"--store", "buy,refund"}, "'refund'"},
      {{"--store"}, "needs a value"},
      {{"--play", "shop"}, "popups"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error)) << c.args[0];
    // For "buy,refund" the message must quote 'refund', the one entry at fault, rather than just
    // name the option.
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

// Numbers are read whole and strictly: a value that is not a finite number in range, or that
// has anything around it, is refused with the option and the value named. (Read loosely, nan,
// inf or 1e10 used to become a garbage frame count through an out-of-range cast.)
TEST(RunnerOptionsTest, RefusesNumbersThatAreNotWholeFiniteOrInRange) {
  // Several values sit one step past a limit: 100000001 frames, where 100000000 is accepted, and
  // 4294967296, which is 2^32 and no longer fits 32 unsigned bits. Others fail on form alone, such
  // as "30 " with a trailing space or "+30" with a sign.
  const std::pair<const char*, const char*> cases[] = {
      {"--frames", "nan"},
      {"--frames", "inf"},
      {"--frames", "1e300"},
      {"--frames", "1e10"},
      {"--frames", "0"},
      {"--frames", "-3"},
      {"--frames", "2.5"},
      {"--frames", "100000001"},
      {"--frames", "99999999999999999999"},
      {"--frames", " 30"},
      {"--frames", "30 "},
      {"--frames", "+30"},
      {"--frames", "30x"},
      {"--frames", "0x1e"},
      {"--frames", ""},
      {"--seconds", "nan"},
      {"--seconds", "inf"},
      {"--seconds", "-inf"},
      {"--seconds", "1e300"},
      {"--seconds", "1e10"},
      {"--seconds", "0"},
      {"--seconds", "-1"},
      {"--seconds", "0.001"},
      {"--seconds", "2s"},
      {"--seconds", "1e400"},
      {"--seconds", ""},
      {"--random-state", "nan"},
      {"--random-state", "1e10"},
      {"--random-state", "-1"},
      {"--random-state", "4294967296"},
      {"--random-state", "1.5"},
      {"--random-state", "9 "},
      {"--tap", "btn@nan"},
      {"--tap", "btn@1e10"},
      {"--tap", "btn@-1"},
      {"--tap", "btn@2.5"},
      {"--tap", "btn@"},
      {"--tap", "btn@100000001"},
      {"--size", "1e3x600"},
      {"--size", "800x600.5"},
      {"--size", " 800x600"},
      {"--size", "800x 600"},
      {"--size", "+800x600"},
      {"--size", "99999999999x600"},
      {"--size", "nanxnan"},
  };
  for (const auto& [option, value] : cases) {
    // Adds the option and value to failures in this pass, since the checks below are shared by the
    // whole table.
    SCOPED_TRACE(std::string(option) + " '" + value + "'");
    std::string error;
    EXPECT_FALSE(Parse({"--headless", option, value}, &error));
    // rfind with position 0 can match only at the start, so this asks that the message begin with
    // the option.
    EXPECT_EQ(error.rfind(option, 0), 0u) << error;
    // The argument is quoted whole and unchanged: "btn@nan" appears as 'btn@nan', not just its bad
    // part, and an empty value as ''.
    EXPECT_NE(error.find(std::string("'") + value + "'"), std::string::npos) << error;
  }
}

TEST(RunnerOptionsTest, AcceptsNumbersAtTheEdgesOfTheirRanges) {
  // Low ends for the frame count and the tap frame, the high end 2^32 - 1 for the random state,
  // and a size written with a capital X.
  auto o = Parse(
      {"--frames", "1", "--random-state", "4294967295", "--tap", "a@b@0", "--size", "16384X64"});
  ASSERT_TRUE(o);
  EXPECT_EQ(*o->frames, 1);
  EXPECT_EQ(*o->randomState, 4294967295u);
  EXPECT_EQ(o->tapObject, "a@b") << "the frame follows the last @";
  EXPECT_EQ(o->tapFrame, 0);
  EXPECT_EQ(o->width, 16384);
  EXPECT_EQ(o->height, 64);

  // The opposite ends: the largest frame count and tap frame, and a random state of 0, which must
  // count as given.
  auto most = Parse({"--frames", "100000000", "--random-state", "0", "--tap", "b@100000000"});
  ASSERT_TRUE(most);
  EXPECT_EQ(*most->frames, 100000000);
  EXPECT_EQ(*most->randomState, 0u);
  EXPECT_EQ(most->tapFrame, 100000000);

  // Unlike --frames, seconds may have a fraction or an exponent. At 60 frames a second 1666666
  // seconds make 99999960 frames, just under the 100000000 that --frames accepts.
  for (const char* seconds : {"0.01", "20", "1.5e3", "1666666"}) {
    auto s = Parse({"--seconds", seconds});
    ASSERT_TRUE(s) << seconds;
    EXPECT_DOUBLE_EQ(*s->seconds, std::stod(seconds));
  }
}

}  // namespace
}  // namespace sc::app
