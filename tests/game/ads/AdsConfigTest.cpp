/*
 * Checks the order in which AdsConfig::GetMediation offers the ad networks for a format. A small
 * configuration with a repeated network and a repeated format is built once, and a table of cases
 * asks it for an order, with or without an override. The returned networks are reduced to their
 * app ids, so one comparison covers which entries came back and in what order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/ads/AdsConfig.h"

namespace sc {
namespace {

using ID = AdsNetwork::ID;

std::shared_ptr<AdsNetwork> Entry(ID id, std::string app) {
  auto n = std::make_shared<AdsNetwork>();
  n->NetworkID = id;
  n->AppID = std::move(app);
  return n;
}

// App ids are compared instead of network ids because two entries share GOOGLEADS, and only "g"
// and "g2" tell them apart.
std::vector<std::string> Apps(const std::vector<std::shared_ptr<AdsNetwork>>& list) {
  std::vector<std::string> out;
  for (const auto& n : list) out.push_back(n->AppID);
  return out;
}

// Two networks configured (plus a second GOOGLEADS entry that mediation never reaches: ids map
// to the first matching network).
AdsConfig TwoNetworks() {
  AdsConfig c;
  c.networks = {Entry(ID::GOOGLEADS, "g"), Entry(ID::VIDEOADS, "v"), Entry(ID::GOOGLEADS, "g2")};
  // INTERSTITIAL is listed twice with different orders to show that the first entry counts, and
  // NONE inside REWARDED stands for an id with no network behind it: {VIDEOADS, NONE, GOOGLEADS}
  // comes out as "v", "g".
  c.Priorities = {{AdFormat::BANNER, {ID::GOOGLEADS, ID::VIDEOADS}},
                  {AdFormat::INTERSTITIAL, {ID::VIDEOADS, ID::GOOGLEADS}},
                  {AdFormat::REWARDED, {ID::VIDEOADS, ID::NONE, ID::GOOGLEADS}},
                  {AdFormat::INTERSTITIAL, {ID::GOOGLEADS}}};
  return c;
}

TEST(AdsConfigTest, GetMediationFollowsPrioritiesAndOverrides) {
  struct Case {
    const char* name;
    AdFormat format;
    std::vector<ID> override;
    std::vector<std::string> expected;
  };
  // "g2" is expected only in the two rows that return the whole list, for NONE and for a format
  // without an entry; wherever ids are looked up, GOOGLEADS gives "g".
  const Case cases[] = {
      {"NONE is the list order whatever the override",
       AdFormat::NONE,
       {ID::VIDEOADS},
       {"g", "v", "g2"}},
      {"configured banner order", AdFormat::BANNER, {}, {"g", "v"}},
      {"first entry of a format wins", AdFormat::INTERSTITIAL, {}, {"v", "g"}},
      {"override replaces the configured order", AdFormat::INTERSTITIAL, {ID::GOOGLEADS}, {"g"}},
      {"ids without a network are left out", AdFormat::REWARDED, {}, {"v", "g"}},
      {"format without an entry falls back to the list", AdFormat::APPOPENAD, {}, {"g", "v", "g2"}},
  };
  const AdsConfig config = TwoNetworks();
  for (const Case& c : cases)
    EXPECT_EQ(Apps(config.GetMediation(c.format, c.override)), c.expected) << c.name;
}

}  // namespace
}  // namespace sc
