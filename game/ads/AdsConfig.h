#pragma once
// The facade's configuration: the networks with their identifiers and, per format, the order
// in which networks are asked.
#include <memory>
#include <vector>

#include "engine/core/Reflector.h"
#include "game/ads/AdFormat.h"
#include "game/ads/AdsNetwork.h"

namespace sc {

struct PriorityConfig {
  AdFormat format = AdFormat::NONE;
  std::vector<AdsNetwork::ID> networks;  // first choice first

  static void Reflect(Reflector<PriorityConfig>& r) {
    r.Field("format", &PriorityConfig::format)
        .Required()
        .Field("networks", &PriorityConfig::networks)
        .Required();
  }
};

struct AdsConfig {
  // Configured entries; at start-up each is replaced in place by its network's adapter. The
  // list order is the loading order and the NONE mediation.
  std::vector<std::shared_ptr<AdsNetwork>> networks;
  std::vector<PriorityConfig> Priorities;  // one entry per format

  static void Reflect(Reflector<AdsConfig>& r) {
    r.Field("networks", &AdsConfig::networks)
        .Required()
        .Field("Priorities", &AdsConfig::Priorities);
  }

  // The networks to try for `format`, in order. NONE: every configured network in list order.
  // Otherwise the override when it is not empty, else the format's configured priorities, each
  // id mapped to the first network with that NetworkID (ids with no configured network are
  // left out). A format without a priorities entry falls back to the list order.
  std::vector<std::shared_ptr<AdsNetwork>> GetMediation(
      AdFormat format, const std::vector<AdsNetwork::ID>& PriorityOverride) const;
};

}  // namespace sc
