#pragma once
// The advert formats, as flags (a network's loaded formats are a set of them).
#include <cstdint>
#include <utility>

#include "engine/core/Message.h"

namespace sc {

enum class AdFormat : int32_t {
  NONE = 0,
  BANNER = 1,
  INTERSTITIAL = 2,
  REWARDED = 4,
  APPOPENAD = 8,
};

constexpr AdFormat operator|(AdFormat a, AdFormat b) {
  return static_cast<AdFormat>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr AdFormat operator&(AdFormat a, AdFormat b) {
  return static_cast<AdFormat>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr AdFormat operator~(AdFormat a) { return static_cast<AdFormat>(~static_cast<int32_t>(a)); }
constexpr AdFormat& operator|=(AdFormat& a, AdFormat b) { return a = a | b; }
constexpr AdFormat& operator&=(AdFormat& a, AdFormat b) { return a = a & b; }
// Whether every flag of `flags` is set in `set`.
constexpr bool HasFlags(AdFormat set, AdFormat flags) { return (set & flags) == flags; }

template <>
struct EnumNames<AdFormat> {
  static constexpr std::pair<AdFormat, const char*> values[] = {
      {AdFormat::NONE, "NONE"},
      {AdFormat::BANNER, "BANNER"},
      {AdFormat::INTERSTITIAL, "INTERSTITIAL"},
      {AdFormat::REWARDED, "REWARDED"},
      {AdFormat::APPOPENAD, "APPOPENAD"}};
};

}  // namespace sc
