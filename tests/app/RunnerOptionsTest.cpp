#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"

namespace sc::app {
namespace {

std::optional<RunnerOptions> Parse(std::vector<std::string> args, std::string* error = nullptr) {
  std::string e;
  auto o = ParseRunnerOptions(args, e);
  if (error) *error = e;
  return o;
}

TEST(RunnerOptionsTest, ReadsEveryOption) {
  auto o = Parse({"--scene", "Demo", "--screenshot", "out.png", "--frames", "30", "--size",
                  "800x600", "--fullscreen", "--mute", "--autoplay", "--tap", "btn_Play@12",
                  "--save", "/tmp/x", "--seed", "9", "--no-vsync"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->scene, "Demo");
  EXPECT_EQ(o->screenshot->string(), "out.png");
  EXPECT_EQ(*o->frames, 30);
  EXPECT_EQ(o->width, 800);
  EXPECT_EQ(o->height, 600);
  EXPECT_TRUE(o->fullscreen && o->mute && o->autoplay && !o->vsync && !o->headless);
  EXPECT_EQ(o->tapObject, "btn_Play");
  EXPECT_EQ(o->tapFrame, 12);
  EXPECT_EQ(o->saveFolder->string(), "/tmp/x");
  EXPECT_EQ(*o->randomState, 9u);

  auto headless = Parse({"--headless", "--tap", "btn_Play"});
  ASSERT_TRUE(headless);
  EXPECT_TRUE(headless->headless);
  EXPECT_EQ(headless->tapFrame, 10) << "a tap without a frame happens at frame 10";
}

TEST(RunnerOptionsTest, RefusesBadInputWithAReason) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--size", "800"}, "--size"},
      {{"--size", "800x"}, "--size"},
      {{"--size", "10x10"}, "--size"},
      {{"--size", "800x600x2"}, "--size"},
      {{"--frames"}, "needs a value"},
      {{"--frames", "-3"}, "non-negative"},
      {{"--tap", "@5"}, "UI object"},
      {{"--tap", "btn@x"}, "NAME@FRAME"},
      {{"--headless", "--screenshot", "a.png"}, "--headless"},
      {{"--frames", "3", "--seconds", "2"}, "not both"},
      {{"--warp"}, "unknown option"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error)) << c.args[0];
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace sc::app
