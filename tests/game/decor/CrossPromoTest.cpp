// The cross-promotion catalogue as shipped and as a mistyped file, and the icon on the game's
// own home screen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/ui/CrossPromo.h"
#include "engine/core/JsonAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/services/Platform.h"
#include "engine/services/RecordingPlatformBackend.h"
#include "game/decor/CPIcon.h"
#include "tests/game/ui/UiFixture.h"
#include "tests/support/TempDir.h"

namespace sc {
namespace {

using content::CrossPromoCatalogue;

TEST(CrossPromoCatalogueTest, TheShippedAppsAreValidAndDistinct) {
  Engine::Reset();
  // Drops what earlier tests loaded, so the catalogue is read while the log is being captured and
  // its errors are counted.
  Resources::UnloadAll();
  LogCapture log;
  const auto apps = content::PromotedApps();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  ASSERT_GE(apps.size(), 3u);
  std::set<std::string> links, letters;
  for (const CPIcon::App& app : apps) {
    SCOPED_TRACE(app.Link);
    EXPECT_TRUE(CPIcon::IsPackageName(app.Link));
    EXPECT_FALSE(app.Name.empty());
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    EXPECT_EQ(app.sprite.emblem.rfind("icon:", 0), 0u);
    EXPECT_FLOAT_EQ(app.sprite.background.a, 1.f);
    links.insert(app.Link);
    letters.insert(app.sprite.letter);
  }
  // The set drops duplicates, so equal sizes mean that no two apps share a link.
  EXPECT_EQ(links.size(), apps.size());
  Engine::Reset();
}

TEST(CrossPromoCatalogueTest, HexColoursReadAsTheirChannels) {
  // Hex 80 is 128, so green is 128/255, about 0.502 and not exactly 0.5. Alpha is not part of the
  // text and reads as 1.
  EXPECT_EQ(content::ParseHexColor("#ff8000"), Color(1.f, 128.f / 255.f, 0.f, 1.f));
  EXPECT_EQ(content::ParseHexColor("#FFFFFF"), Color::white());
}

TEST(CrossPromoCatalogueTest, AMistakeInTheFileNamesItsLineAndField) {
  // One good entry, then the second entry with one field wrong.
  const std::string head =
      "{\n  \"apps\": [\n    {\"name\": \"One\", \"link\": \"com.a.one\", "
      "\"background\": \"#112233\", \"emblem\": \"car\", \"letter\": \"O\"},\n"
      "    {\n";
  struct Case {
    std::string fields;  // the second entry's fields, one per line from line 5
    std::string field;
    int line;
    std::string says;
  };
  // The last three fields in valid form, for the cases whose mistake is in the link.
  const std::string good =
      "\"background\": \"#445566\",\n      \"emblem\": \"star\",\n"
      "      \"letter\": \"T\"\n";
  const Case cases[] = {
      {"      \"name\": \"Two\",\n      \"link\": \"com.two\",\n      \"background\": \"#44556\",\n"
       "      \"emblem\": \"star\",\n      \"letter\": \"T\"\n",
       "apps[1].background", 7, "#rrggbb"},
      {"      \"name\": \"Two\",\n      \"link\": \"two\",\n      " + good, "apps[1].link", 6,
       "package"},
      {"      \"name\": \"Two\",\n      \"link\": \"com.two; rm -rf\",\n      " + good,
       "apps[1].link", 6, "package"},
      {"      \"name\": \"Two\",\n      \"link\": \"com.two\",\n      \"background\": "
       "\"#445566\",\n"
       "      \"emblem\": \"unicorn\",\n      \"letter\": \"T\"\n",
       "apps[1].emblem", 8, "unicorn"},
      {"      \"name\": \"Two\",\n      \"link\": \"com.two\",\n      \"background\": "
       "\"#445566\",\n"
       "      \"emblem\": \"star\",\n      \"letter\": \"TWO\"\n",
       "apps[1].letter", 9, "letter"},
      {"      \"name\": \"Two\",\n      \"link\": 12,\n      " + good, "apps[1].link", 6, "string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Engine::Reset();
    test::TempDir folder;
    folder.Write("CrossPromo.json", head + c.fields + "    }\n  ]\n}\n");
    // The catalogue folder is global state. It is put back straight after the load and before the
    // first ASSERT, which would leave the test early and keep later tests pointed at a deleted
    // folder.
    const auto old = Resources::catalogueFolder();
    Resources::catalogueFolder(folder.path());
    Resources::UnloadAll();
    LogCapture log;
    // One bad field rejects the whole file: the valid first entry is not returned either.
    EXPECT_TRUE(content::PromotedApps().empty()) << "a damaged catalogue was used";
    Resources::catalogueFolder(old);
    // Unloaded a second time, so that the damaged catalogue is not what the next reader gets.
    Resources::UnloadAll();
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string line = log.lines()[0].text;
    // The message has to lead to the mistake: file and line, then the path of the field, then what
    // is wrong with it.
    EXPECT_NE(line.find("CrossPromo.json:" + std::to_string(c.line)), std::string::npos) << line;
    EXPECT_NE(line.find(c.field), std::string::npos) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
  }
  Engine::Reset();
}

TEST(CrossPromoCatalogueTest, AnEntryWithoutALinkIsRefused) {
  CrossPromoCatalogue catalogue;
  // Parses the text directly, so the returned error can be examined instead of a log line.
  const auto error = LoadJsonText(
      catalogue,
      "{\"apps\": [{\"name\": \"One\", \"background\": \"#112233\", \"emblem\": \"car\", "
      "\"letter\": \"O\"}]}",
      "CrossPromo.json");
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->ToString().find("link"), std::string::npos) << error->ToString();
  // A failed load leaves no half-read entry behind in the target object.
  EXPECT_TRUE(catalogue.apps.empty());
}

// Runs on the real home screen. Platform is reset around each test so that the recorder holds only
// the URLs of that test's taps.
class CrossPromoHomeTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Platform::Reset();
  }
  void TearDown() override {
    Platform::Reset();
    UiFixture::TearDown();
  }
};

TEST_F(CrossPromoHomeTest, TheHomeScreensIconOpensItsAppsStorePage) {
  EnterWithPopUps("MainMenu");
  ASSERT_EQ(Shown(), Panel::ID::Home);
  GameObject* obj = GameObject::Find("CPIcon");
  ASSERT_NE(obj, nullptr);
  auto* icon = obj->GetComponent<CPIcon>();
  ASSERT_NE(icon, nullptr);
  ASSERT_FALSE(icon->apps.empty());
  // Just over the 500 ms that an icon may take to choose.
  Seconds(0.6);
  ASSERT_TRUE(icon->showing());
  // Read only once the icon is showing, because index() is used as a subscript. The link is
  // copied, so it can be compared after the icon has chosen again.
  const std::string link = icon->apps[static_cast<size_t>(icon->index())].Link;
  Tap("CPIcon");
  auto& recorder = dynamic_cast<RecordingPlatformBackend&>(Platform::backend());
  EXPECT_EQ(recorder.openedURLs(), std::vector<std::string>{"market://details?id=" + link});
  EXPECT_EQ(Shown(), Panel::ID::Home);

  // The first app is random here, so finding the same link after coming back points to the icon's
  // memory and not to a fixed starting place.
  EXPECT_TRUE(icon->randomFirst);
  // Away and back: the icon chooses again, first trying the app it showed.
  Tap("btn_Play");
  // The icon goes away together with the screen it sits on, so the test asks about the whole
  // hierarchy and not the icon's own flag.
  EXPECT_FALSE(icon->gameObject()->activeInHierarchy());
  EXPECT_TRUE(CPIcon::used().empty());
  Back();
  ASSERT_EQ(Shown(), Panel::ID::Home);
  Seconds(0.6);
  EXPECT_TRUE(icon->showing());
  EXPECT_EQ(icon->apps[static_cast<size_t>(icon->index())].Link, link);
}

}  // namespace
}  // namespace sc
