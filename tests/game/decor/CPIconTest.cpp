// The cross-promotion icon on small hand-built screens: when it shows which app, what its
// button opens, and the links it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/services/Platform.h"
#include "engine/services/RecordingPlatformBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/decor/CPIcon.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Platform is reset on both sides of each test, so the URLs opened in one test are not counted in
// the next.
class CPIconTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Platform::Reset();
  }
  void TearDown() override {
    Platform::Reset();
    EngineFixture::TearDown();
  }

  // The cast is to a reference, so it throws std::bad_cast if another backend is installed instead
  // of letting a test pass on an empty record.
  static RecordingPlatformBackend& recorder() {
    return dynamic_cast<RecordingPlatformBackend&>(Platform::backend());
  }

  // The letter is also part of the name: letter "O" gives the caption "App O". It is moved from
  // last, after the name has been built from it.
  static CPIcon::App App(std::string link, std::string letter = "A") {
    CPIcon::App app;
    app.Link = std::move(link);
    app.Name = "App " + letter;
    app.sprite.background = Color(0.2f, 0.4f, 0.9f);
    app.sprite.emblem = "icon:star";
    app.sprite.letter = std::move(letter);
    return app;
  }

  // An icon built the way the menus build one, inactive until `show`.
  static CPIcon* Icon(const std::vector<CPIcon::App>& apps, bool show = true) {
    GameObject* obj = GameObject::Create("CPIcon");
    // Held inactive while the references are filled in, so the icon does not start choosing before
    // its button, picture and apps are set.
    obj->SetActive(false);
    auto* icon = obj->AddComponent<CPIcon>();
    icon->btn = Ref<Button>(obj->AddComponent<Button>());
    // Emblem, letter and caption hang under the picture, so switching off that one object blanks
    // them all. The button sits on the icon's own object and can still be pressed while the
    // picture is hidden, which is why the tests press blank icons.
    GameObject* picture = GameObject::Create("Picture", obj->transform());
    icon->img = Ref<Image>(picture->AddComponent<Image>());
    icon->emblem =
        Ref<Image>(GameObject::Create("Emblem", picture->transform())->AddComponent<Image>());
    icon->letter =
        Ref<Text>(GameObject::Create("Letter", picture->transform())->AddComponent<Text>());
    icon->caption =
        Ref<Text>(GameObject::Create("Name", picture->transform())->AddComponent<Text>());
    icon->apps = apps;
    if (show) obj->SetActive(true);
    return icon;
  }

  static bool PictureShown(const CPIcon* icon) { return icon->img->gameObject()->activeSelf(); }
  // Invokes the listeners directly, so neither a pointer position nor the picture's visibility
  // plays a part.
  static void Press(CPIcon* icon) { icon->btn->onClick.Invoke(); }
};

TEST_F(CPIconTest, OneAppShowsAfterTheShortWaitAndItsButtonOpensTheStorePage) {
  // The wait before the choice is random, so several seeds are run against the same two time
  // limits.
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    Engine::Reset();
    Platform::Reset();
    Random::InitState(seed);
    CPIcon* icon = Icon({App("com.example.one", "O")});
    EXPECT_FALSE(PictureShown(icon));
    // 0.08 s lies just under the 100 ms lower limit; with the 0.44 s that follow, 0.52 s have
    // passed, just over the 500 ms upper limit.
    Seconds(0.08);
    EXPECT_FALSE(icon->showing()) << "chose before 100 ms";
    Press(icon);
    EXPECT_TRUE(recorder().openedURLs().empty()) << "a blank icon opens nothing";
    Seconds(0.44);
    ASSERT_TRUE(icon->showing()) << "no app after 500 ms";
    EXPECT_TRUE(PictureShown(icon));
    EXPECT_EQ(icon->index(), 0);
    EXPECT_EQ(icon->letter->text(), "O");
    EXPECT_EQ(icon->caption->text(), "App O");
    EXPECT_EQ(icon->emblem->sprite().shape, "icon:star");
    // Claims are recorded as indices into the app list, not as links.
    EXPECT_EQ(CPIcon::used(), std::vector<int>{0});
    Press(icon);
    // Exactly one URL: the earlier press on the blank icon must not have been kept and carried out
    // later.
    EXPECT_EQ(recorder().openedURLs(),
              std::vector<std::string>{"market://details?id=com.example.one"});
  }
}

TEST_F(CPIconTest, IconsShownTogetherShowDifferentApps) {
  const std::vector<CPIcon::App> apps = {App("com.example.one", "O"), App("com.example.two", "T")};
  for (uint32_t seed : {1u, 7u, 42u}) {
    SCOPED_TRACE(seed);
    // The claims are static and shared by all icons, so they have to be emptied before the next
    // seed.
    Engine::Reset();
    Random::InitState(seed);
    CPIcon* a = Icon(apps);
    CPIcon* b = Icon(apps);
    // Far longer than one wait, since an icon that draws an app already claimed has to draw again.
    Seconds(5);
    ASSERT_TRUE(a->showing() && b->showing());
    EXPECT_NE(a->index(), b->index());
    // Which icon claims first depends on the seed, so the claims are sorted before they are
    // compared.
    std::vector<int> used = CPIcon::used();
    std::sort(used.begin(), used.end());
    EXPECT_EQ(used, (std::vector<int>{0, 1}));
  }
}

TEST_F(CPIconTest, ASurplusIconStaysBlankUntilAnotherIconIsPutAway) {
  const std::vector<CPIcon::App> apps = {App("com.example.one"), App("com.example.two")};
  CPIcon* a = Icon(apps);
  CPIcon* b = Icon(apps);
  CPIcon* surplus = Icon(apps, false);
  Seconds(3);
  ASSERT_TRUE(a->showing() && b->showing());
  // Shown only once both apps are claimed, so there is no free app for it to draw.
  surplus->gameObject()->SetActive(true);
  Seconds(5);
  EXPECT_FALSE(surplus->showing());
  EXPECT_FALSE(PictureShown(surplus));
  Press(surplus);
  EXPECT_TRUE(recorder().openedURLs().empty());
  // Putting one away frees every claim: the surplus icon takes an app at its next draw.
  b->gameObject()->SetActive(false);
  // The list empties although the first icon is still on screen with its app. The surplus icon may
  // therefore end up showing the same app as that one; being different is only kept among current
  // claims.
  EXPECT_TRUE(CPIcon::used().empty());
  Seconds(5);
  EXPECT_TRUE(surplus->showing());
}

TEST_F(CPIconTest, AnIconShownAgainTriesItsPreviousAppFirst) {
  const std::vector<CPIcon::App> apps = {App("com.example.one"), App("com.example.two"),
                                         App("com.example.three"), App("com.example.four")};
  CPIcon* first = Icon(apps);
  // The first icon gets a second to itself and takes app 0, which leaves apps 1 to 3 for the
  // second icon.
  Seconds(1);
  CPIcon* second = Icon(apps);
  Seconds(5);
  ASSERT_TRUE(second->showing());
  const int previous = second->index();
  ASSERT_NE(previous, 0);  // app 0 was taken by the first icon
  // Hiding the first icon frees app 0 as well. An icon that merely started from the top of the
  // list would now show 0, and since the previous index is known not to be 0, the two outcomes can
  // be told apart.
  first->gameObject()->SetActive(false);
  second->gameObject()->SetActive(false);
  second->gameObject()->SetActive(true);
  EXPECT_FALSE(PictureShown(second)) << "blank again while it chooses";
  // Long enough for one wait only, so the previous app has to win the very first draw.
  Seconds(0.52);
  ASSERT_TRUE(second->showing());
  EXPECT_EQ(second->index(), previous);
}

TEST_F(CPIconTest, ARandomFirstIconStartsAnywhereInTheListThenKeepsItsApp) {
  const std::vector<CPIcon::App> apps = {App("com.example.one"), App("com.example.two"),
                                         App("com.example.three")};
  std::set<int> firsts;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    Engine::Reset();
    Random::InitState(seed);
    CPIcon* icon = Icon(apps, false);
    // Set while the icon is still inactive, so that it is in place for the first choice.
    icon->randomFirst = true;
    icon->gameObject()->SetActive(true);
    Seconds(0.6);
    ASSERT_TRUE(icon->showing());
    firsts.insert(icon->index());
    // Later visits are compared with this index: the random start applies to the first showing,
    // and from then on the remembered app comes first.
    const int first = icon->index();
    for (int visit = 0; visit < 3; ++visit) {
      icon->gameObject()->SetActive(false);
      icon->gameObject()->SetActive(true);
      Seconds(0.6);
      EXPECT_EQ(icon->index(), first) << "a shown-again icon changed its app";
    }
  }
  // The set reaches size 3 only if each of the indices 0, 1 and 2 came first for at least one of
  // the twelve seeds.
  EXPECT_EQ(firsts.size(), apps.size());
}

TEST_F(CPIconTest, AChoicePendingWhenTheIconIsPutAwayOrDestroyedIsDropped) {
  const std::vector<CPIcon::App> apps = {App("com.example.one")};
  CPIcon* hidden = Icon(apps);
  CPIcon* destroyed = Icon(apps);
  // One frame lets both icons begin their wait but is too short to finish it, so both choices are
  // still pending when the icons go.
  Frames(1);
  hidden->gameObject()->SetActive(false);
  Destroy(destroyed->gameObject());
  Seconds(2);
  EXPECT_FALSE(hidden->showing());
  EXPECT_TRUE(CPIcon::used().empty()) << "a hidden icon holds an app";
  // Hidden and shown again within the wait: one choice, one claim.
  hidden->gameObject()->SetActive(true);
  // Hides the icon in the middle of its wait and shows it again. If the first wait lived on beside
  // the new one, the app could be claimed twice; the exact comparison with {0} rules that out.
  Frames(1);
  hidden->gameObject()->SetActive(false);
  hidden->gameObject()->SetActive(true);
  Seconds(2);
  EXPECT_TRUE(hidden->showing());
  EXPECT_EQ(CPIcon::used(), std::vector<int>{0});
}

TEST_F(CPIconTest, WithoutAppsTheIconStaysBlankAndInert) {
  CPIcon* icon = Icon({}, false);
  // Added before the icon wakes. The icon has to remove it even though it has no app of its own to
  // put in its place.
  icon->btn->onClick.AddListener([] { Platform::OpenURL("https://example.com/old"); });
  icon->gameObject()->SetActive(true);
  Seconds(2);
  EXPECT_FALSE(icon->showing());
  EXPECT_FALSE(PictureShown(icon));
  Press(icon);
  EXPECT_TRUE(recorder().openedURLs().empty()) << "the old click handler survived";
}

TEST_F(CPIconTest, StoreLinksOpenOnlyForPackageIdentifiers) {
  struct Case {
    std::string link;
    bool opens;
  };
  // Accepted links have at least two parts separated by dots, each beginning with a letter and
  // going on with letters, digits or underscores. Spaces, slashes, ampersands and line breaks are
  // refused, so a link cannot add a parameter or a path to the store address. The last case is
  // well formed but 302 characters long, so only its length can refuse it.
  const Case cases[] = {
      {"com.example.game", true},
      {"com.Example_2.game3", true},
      {"a.b", true},
      {"", false},
      {"com", false},
      {"com.", false},
      {".com.example", false},
      {"com..example", false},
      {"com.1example", false},
      {"com.example game", false},
      {"com.example&referrer=x", false},
      {"com.example/../x", false},
      {"-com.example", false},
      {"com.example\nsecond line", false},
      {"https://example.com", false},
      {std::string(300, 'a') + ".b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // The recorder lives across the cases, so a URL opened by an accepted link would otherwise
    // show up in the next one.
    recorder().Clear();
    LogCapture log;
    EXPECT_EQ(CPIcon::OpenStorePage(c.link), c.opens);
    if (c.opens) {
      EXPECT_EQ(recorder().openedURLs(), std::vector<std::string>{"market://details?id=" + c.link});
      EXPECT_TRUE(log.lines().empty());
    } else {
      EXPECT_TRUE(recorder().openedURLs().empty());
      // Asserted rather than expected, because the first line is read by index below.
      ASSERT_EQ(log.lines().size(), 1u) << "refused with one log line";
      EXPECT_EQ(log.Count(LogLevel::Warning), 1);
      EXPECT_TRUE(log.Contains("CPIcon"));
      // This matters for the link with a line break in it: logged raw, one refusal would read as
      // two lines.
      EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos);
    }
  }
}

TEST_F(CPIconTest, AnIconWithAMalformedLinkRefusesItWithOneLogLine) {
  CPIcon* icon = Icon({App("not a package")});
  Seconds(1);
  // A malformed link does not keep the app from being chosen and shown; it is refused only when
  // the button is pressed.
  ASSERT_TRUE(icon->showing());
  // Started after the icon has settled, so the single line counted comes from the press.
  LogCapture log;
  Press(icon);
  EXPECT_TRUE(recorder().openedURLs().empty());
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("not a package"));
}

}  // namespace
}  // namespace sc
