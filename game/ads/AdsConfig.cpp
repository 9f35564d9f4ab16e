/*
 * Turns a format, or an explicit list of ids, into the ordered networks to ask, leaving out null
 * entries.
 */
#include "game/ads/AdsConfig.h"

namespace sc {

std::vector<std::shared_ptr<AdsNetwork>> AdsConfig::GetMediation(
    AdFormat format, const std::vector<AdsNetwork::ID>& PriorityOverride) const {
  std::vector<std::shared_ptr<AdsNetwork>> result;
  if (format == AdFormat::NONE) {
    for (const auto& n : networks)
      if (n) result.push_back(n);
    return result;
  }
  const std::vector<AdsNetwork::ID>* ids = &PriorityOverride;
  if (ids->empty()) {
    // Null marks a format without a priorities entry; an entry whose list is empty is still found
    // and yields no networks.
    ids = nullptr;
    for (const PriorityConfig& p : Priorities) {
      if (p.format == format) {
        ids = &p.networks;
        break;
      }
    }
    if (!ids) return GetMediation(AdFormat::NONE, {});
  }
  for (AdsNetwork::ID id : *ids) {
    for (const auto& n : networks) {
      if (n && n->NetworkID == id) {
        result.push_back(n);
        break;
      }
    }
  }
  return result;
}

}  // namespace sc
