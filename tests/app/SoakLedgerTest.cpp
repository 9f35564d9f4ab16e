#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/SoakLedger.h"

namespace sc::app {
namespace {

SoakMemory Peak(double mb) { return SoakMemory{mb * 0.9, mb}; }

SoakCounts Counts(long objects, int created = 0) {
  SoakCounts c;
  c.objects = objects;
  c.gameObjects = objects / 4;
  c.bodies = 100;
  if (created > 0) c.pools = {{"Car", created, 3, created}, {"Robot", 10, 0, 10}};
  return c;
}

// Fills minutes 1..n with a peak that reaches `reference` by minute 5 and `end` at minute n.
SoakLedger MemoryRun(int n, double reference, double end) {
  SoakLedger ledger;
  for (int m = 1; m <= n; ++m) {
    const double peak = m <= 5 ? reference * (0.9 + 0.02 * m) : end;
    ledger.Minute(m, Peak(m == 5 ? reference : peak));
  }
  return ledger;
}

TEST(SoakLedgerTest, ReadsTheResidentSizesFromProcStatus) {
  const SoakMemory m = ParseProcStatus(
      "Name:\tshiftcity\nVmPeak:\t 900000 kB\nVmHWM:\t  307200 kB\nVmRSS:\t  256000 kB\n");
  ASSERT_TRUE(m.rss && m.peak);
  EXPECT_DOUBLE_EQ(*m.rss, 250.0);
  EXPECT_DOUBLE_EQ(*m.peak, 300.0);

  // A system whose status has no such lines (or a garbled one) leaves them unknown.
  const SoakMemory none = ParseProcStatus("Name:\tx\nVmRSS:\tlots\n");
  EXPECT_FALSE(none.rss);
  EXPECT_FALSE(none.peak);
}

TEST(SoakLedgerTest, PeakMemoryGrowthIsJudgedFromTheReferenceMinute) {
  struct Case {
    const char* what;
    double reference, end;
    bool flat;
  } cases[] = {
      {"the same", 300, 300, true},
      {"5 MB more on 300 MB", 300, 305, true},
      {"14 MB more on 300 MB is under 5%", 300, 314, true},
      {"20 MB more on 300 MB", 300, 320, false},
      {"7 MB more on 100 MB is under 8 MB", 100, 107, true},
      {"9 MB more on 100 MB", 100, 109, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SoakVerdict v = MemoryRun(60, c.reference, c.end).Judge(0);
    EXPECT_EQ(v.flat, c.flat) << v.result;
    EXPECT_NE(v.summary.find("at minute 5,"), std::string::npos) << v.summary;
    if (!c.flat) {
      EXPECT_NE(v.result.find("peak RSS"), std::string::npos) << v.result;
    }
  }
}

// The first minutes fill caches and arenas: a run that ends by minute 5 reports its peak and
// judges only its counts, however much the memory rose.
TEST(SoakLedgerTest, MemoryIsJudgedOnlyAfterMinuteFive) {
  const struct { int minutes, reference; } cases[] = {{0, 0}, {1, 0}, {5, 0}, {6, 5}, {60, 5}};
  for (const auto& c : cases) {
    SoakLedger ledger;
    for (int m = 1; m <= c.minutes; ++m) ledger.Minute(m, Peak(100.0 + 10.0 * m));
    EXPECT_EQ(ledger.referenceMinute(), c.reference) << c.minutes << " minutes";
    const SoakVerdict v = ledger.Judge(0);
    EXPECT_EQ(v.flat, c.reference == 0) << c.minutes << " minutes: " << v.result;
    if (c.minutes > 0 && c.reference == 0) {
      EXPECT_NE(v.summary.find("MB at the end (judged from minute 5 on)"), std::string::npos)
          << v.summary;
    }
  }
}

TEST(SoakLedgerTest, SummaryNamesTheFiguresAndTheErrors) {
  SoakLedger ledger = MemoryRun(60, 300, 303);
  ledger.Entry("MainMenu", Counts(5000));
  ledger.Entry("Gameplay/Career", Counts(9000, 20));
  ledger.Entry("MainMenu", Counts(5100));
  ledger.Entry("Gameplay/Career", Counts(9000, 20));
  ledger.Entry("MainMenu", Counts(5100));
  const SoakVerdict v = ledger.Judge(2);
  EXPECT_EQ(v.summary,
            "soak: 60 minutes, peak RSS 300.0 MB at minute 5, 303.0 MB at the end (growth 1.0%), "
            "objects 5100->5100, pools 30->30, log_errors: 2");
  EXPECT_TRUE(v.flat) << v.result;
  EXPECT_EQ(v.result, "soak: flat");
}

TEST(SoakLedgerTest, UnknownMemoryIsSaidAndNotJudged) {
  SoakLedger ledger;
  for (int m = 1; m <= 10; ++m) ledger.Minute(m, SoakMemory{});
  const SoakVerdict v = ledger.Judge(0);
  EXPECT_NE(v.summary.find("peak RSS unknown"), std::string::npos) << v.summary;
  EXPECT_TRUE(v.flat);
}

// Counts on entering a scene, compared like with like: a scene's first visit may differ (what is
// made on first use and kept), every later one must match its second.
TEST(SoakLedgerTest, EachSceneIsComparedWithItsOwnEarlierVisits) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, SoakCounts>> entries;
    const char* grew;  // a part of the result, or null for flat
  } cases[] = {
      {"steady",
       {{"MainMenu", Counts(5000)}, {"MainMenu", Counts(5000)}, {"MainMenu", Counts(5000)}},
       nullptr},
      {"the first visit warms up",
       {{"MainMenu", Counts(4800)}, {"MainMenu", Counts(5000)}, {"MainMenu", Counts(5000)}},
       nullptr},
      {"objects left behind by each visit",
       {{"MainMenu", Counts(5000)}, {"MainMenu", Counts(5000)}, {"MainMenu", Counts(5040)}},
       "MainMenu visit 3: objects 5000->5040"},
      {"fewer is a change too",
       {{"Race", Counts(7000)}, {"Race", Counts(7000)}, {"Race", Counts(6990)}},
       "Race visit 3: objects 7000->6990"},
      {"a pool that keeps more on each visit",
       {{"Gameplay/Career", Counts(9000, 20)},
        {"Gameplay/Career", Counts(9000, 20)},
        {"Gameplay/Career", Counts(9000, 24)}},
       "Gameplay/Career visit 3: pool Car 20->24"},
      {"different scenes are not compared",
       {{"Gameplay/Career", Counts(9000, 20)},
        {"Gameplay/Freeplay", Counts(8000, 20)},
        {"Gameplay/Career", Counts(9000, 20)},
        {"Gameplay/Freeplay", Counts(8000, 20)},
        {"Gameplay/Career", Counts(9000, 20)},
        {"Gameplay/Freeplay", Counts(8000, 20)}},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoakLedger ledger;
    for (const auto& [key, counts] : c.entries) ledger.Entry(key, counts);
    const SoakVerdict v = ledger.Judge(0);
    EXPECT_EQ(v.flat, c.grew == nullptr) << v.result;
    if (c.grew) {
      EXPECT_NE(v.result.find(c.grew), std::string::npos) << v.result;
    }
  }
}

// What outlives scenes, per root: a root first seen later is something used for the first time
// and kept; a root holding more than before, or new roots without end, grew.
TEST(SoakLedgerTest, PersistentRootsMayAppearOnceButNeverGrow) {
  using Roots = std::map<std::string, long>;
  struct Case {
    const char* what;
    std::vector<Roots> entries;
    const char* grew;  // a part of the result, or null for flat
  } cases[] = {
      {"steady", {{{"Loading", 40}}, {{"Loading", 40}}, {{"Loading", 40}}}, nullptr},
      {"the saved sign after the first payout",
       {{{"Loading", 40}}, {{"Loading", 40}}, {{"Loading", 40}, {"SavedIndicator", 9}}},
       nullptr},
      {"a root that went away (an advert screen closed)",
       {{{"Loading", 40}, {"Advert", 5}}, {{"Loading", 40}}, {{"Loading", 40}, {"Advert", 5}}},
       nullptr},
      {"a root that keeps more each time",
       {{{"PopUpManager", 300}}, {{"PopUpManager", 300}}, {{"PopUpManager", 312}}},
       "persistent 'PopUpManager' 300->312 at MainMenu visit 3"},
      {"a second copy under the same name",
       {{{"SoundManager", 3}}, {{"SoundManager", 3}}, {{"SoundManager", 6}}},
       "persistent 'SoundManager' 3->6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoakLedger ledger;
    for (const Roots& roots : c.entries) {
      SoakCounts counts = Counts(5000);
      counts.persistent = roots;
      ledger.Entry("MainMenu", counts);
    }
    const SoakVerdict v = ledger.Judge(0);
    EXPECT_EQ(v.flat, c.grew == nullptr) << v.result;
    if (c.grew) {
      EXPECT_NE(v.result.find(c.grew), std::string::npos) << v.result;
    }
  }

  // New roots on every visit: something is made and kept each time under a new name.
  SoakLedger ledger;
  for (int i = 0; i <= SoakLedger::kMaxFirstUses + 1; ++i) {
    SoakCounts counts = Counts(5000);
    counts.persistent = {{"Loading", 40}, {"Car " + std::to_string(i), 3}};
    ledger.Entry("MainMenu", counts);
  }
  const SoakVerdict v = ledger.Judge(0);
  EXPECT_FALSE(v.flat);
  EXPECT_NE(v.result.find("new roots outliving scenes, the last 'Car 11' at MainMenu visit 12"),
            std::string::npos)
      << v.result;
}

TEST(SoakLedgerTest, APoolOverItsLimitIsNeverFlat) {
  SoakLedger ledger;
  ledger.Fault("pool Car created 21 of 20");
  ledger.Fault("pool Car created 21 of 20");  // seen again: said once
  const SoakVerdict v = ledger.Judge(0);
  EXPECT_FALSE(v.flat);
  EXPECT_EQ(v.result, "soak: grew (pool Car created 21 of 20)");
}

}  // namespace
}  // namespace sc::app
