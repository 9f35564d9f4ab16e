/*
 * Checks the static Platform facade by calling it and then reading what a RecordingPlatformBackend
 * noted, so no browser opens and nothing vibrates. Links, quit requests and vibrations are checked
 * at the backend, while reachability and cursor state are read back through the facade itself.
 * Because Platform's state is shared by the whole process, the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/services/DesktopPlatformBackend.h"
#include "engine/services/Platform.h"
#include "engine/services/RecordingPlatformBackend.h"

namespace sc {
namespace {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { Platform::Reset(); }
  void TearDown() override { Platform::Reset(); }

  // Casting to a reference makes a backend of another type throw std::bad_cast here, rather than
  // hand the test a null pointer.
  static RecordingPlatformBackend& recorder() {
    return dynamic_cast<RecordingPlatformBackend&>(Platform::backend());
  }
};

const char* const kShellHostile = "https://example.com/a b;rm -rf ~|cat $(id) `id` \"q\" 'x' &";

TEST_F(PlatformTest, OpensWebStoreAndMailLinks) {
  const std::string links[] = {
      "https://play.google.com/store/apps/details?id=com.example.shiftcity",
      "http://example.com",
      "market://details?id=com.example.shiftcity",
      "mailto:support@example.com",
      "HTTPS://EXAMPLE.COM/",
      kShellHostile,
  };
  for (const auto& link : links) EXPECT_TRUE(Platform::OpenURL(link)) << link;
  // Comparing the whole list proves that each link arrived once, in order and unaltered, with the
  // upper-case scheme left as written.
  EXPECT_EQ(recorder().openedURLs(), std::vector<std::string>(std::begin(links), std::end(links)));
}

TEST_F(PlatformTest, RefusesOtherLinksWithAWarning) {
  const std::string links[] = {
      "",
      "-x",
      "--help",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "ftp://example.com",
      "https://",
      " https://example.com",
      "https://example.com/\nsecond line",
      "xdg-open",
  };
  for (const auto& link : links) {
    // A fresh capture for each link keeps the count of 1 from including warnings about earlier
    // links.
    LogCapture log;
    EXPECT_FALSE(Platform::OpenURL(link)) << link;
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << link;
    EXPECT_TRUE(log.Contains("refused")) << link;
    // Matters for the link with a line break in it: its text must not split the warning in two.
    EXPECT_EQ(log.lines().front().text.find('\n'), std::string::npos) << "one line per warning";
  }
  EXPECT_TRUE(recorder().openedURLs().empty());
}

TEST_F(PlatformTest, DesktopPassesTheLinkAsOneArgument) {
  EXPECT_EQ(DesktopPlatformBackend::OpenCommand(kShellHostile),
            (std::vector<std::string>{"xdg-open", kShellHostile}));
  // Called directly, the backend still refuses what the facade would (nothing is started).
  LogCapture log;
  DesktopPlatformBackend desktop;
  EXPECT_FALSE(desktop.OpenURL("--version"));
  EXPECT_TRUE(log.Contains("refused"));
}

TEST_F(PlatformTest, QuitIsRequestedAndForwarded) {
  EXPECT_FALSE(Platform::quitRequested());
  Platform::Quit();
  EXPECT_TRUE(Platform::quitRequested());
  EXPECT_EQ(recorder().quitCount(), 1);
  Platform::Reset();
  EXPECT_FALSE(Platform::quitRequested());
}

TEST_F(PlatformTest, VibrationIsRecordedWithBadDurationsIgnoredAndStrengthClamped) {
  struct Case {
    float seconds, strength;
    bool recorded;
    float recordedStrength;
  } cases[] = {
      {0.2f, 0.5f, true, 0.5f},         {0.1f, 3.f, true, 1.f},    {0.1f, -1.f, true, 0.f},
      {0.1f, std::nanf(""), true, 1.f}, {0.f, 1.f, false, 0},      {-0.3f, 1.f, false, 0},
      {std::nanf(""), 1.f, false, 0},   {INFINITY, 1.f, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.strength);
    // Without this, entry 0 and the size below would include vibrations from earlier cases.
    recorder().Clear();
    Platform::Vibrate(c.seconds, c.strength);
    // Stops the test on a wrong size, since entry 0 is read next. For example, strength 3 is
    // recorded as 1, -1 as 0 and NaN as 1, while a zero, negative, NaN or infinite duration
    // records nothing.
    ASSERT_EQ(recorder().vibrations().size(), c.recorded ? 1u : 0u);
    if (!c.recorded) continue;
    EXPECT_FLOAT_EQ(recorder().vibrations()[0].seconds, c.seconds);
    EXPECT_FLOAT_EQ(recorder().vibrations()[0].strength, c.recordedStrength);
  }
}

TEST_F(PlatformTest, ReachabilityAndCursorAreRecorded) {
  EXPECT_EQ(Platform::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_TRUE(Platform::cursorVisible());
  EXPECT_FALSE(Platform::cursorLocked());
  Platform::internetReachability(NetworkReachability::NotReachable);
  Platform::cursorVisible(false);
  Platform::cursorLocked(true);
  // Installing another backend keeps the recorded state.
  Platform::SetBackend(std::make_unique<RecordingPlatformBackend>());
  EXPECT_EQ(Platform::internetReachability(), NetworkReachability::NotReachable);
  EXPECT_FALSE(Platform::cursorVisible());
  EXPECT_TRUE(Platform::cursorLocked());
}

}  // namespace
}  // namespace sc
