// Building styles and district palettes: storey heights, footprints, the odds of each style
// and lot pattern per district, and the colours of each district.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/city/CityPlan.h"
#include "content/city/detail/BlockPlanner.h"

namespace sc::content::city {

// The switch has no default label, and a value outside the five enumerators falls through to the
// empty braces at the end, which give a StyleMetrics with its default values.
StyleMetrics Metrics(BuildingStyle style) {
  switch (style) {
    case BuildingStyle::Tower:
      return {4.6f, 3.4f, 2.2f};
    case BuildingStyle::Office:
      return {4.2f, 3.4f, 1.1f};
    case BuildingStyle::Apartment:
      return {3.3f, 3.0f, 0.9f};
    case BuildingStyle::Townhouse:
      return {3.4f, 3.1f, 3.6f};
    case BuildingStyle::Shop:
      return {4.2f, 3.2f, 1.6f};
  }
  return {};
}

// The floor count includes the ground floor, so floors = 3 gives groundFloor + 2 * floor + crown.
// The clamp makes a count of zero or less as tall as a single storey, never shorter.
float BuildingHeight(const BuildingKey& key) {
  const StyleMetrics m = Metrics(key.style);
  return m.groundFloor + m.floor * static_cast<float>(std::max(0, key.floors - 1)) + m.crown;
}

// The enumerator's integer value is the row index, so the rows must stay in the order of District
// and d must be below kDistrictCount. The table is static, so the returned reference stays valid
// after the call.
const DistrictPalette& Palette(District d) {
  static const DistrictPalette palettes[kDistrictCount] = {
      // Downtown: steel, sand and slate towers with deep blue glass.
      {{{0.56f, 0.66f, 0.80f}, {0.86f, 0.81f, 0.70f}, {0.47f, 0.52f, 0.60f}, {0.90f, 0.91f, 0.92f}},
       {0.20f, 0.34f, 0.52f},
       {0.30f, 0.42f, 0.55f},
       {0.20f, 0.24f, 0.30f},
       {0.46f, 0.48f, 0.52f},
       false},
      // Old town: brick, ochre and cream under terracotta roofs.
      {{{0.74f, 0.38f, 0.30f}, {0.88f, 0.67f, 0.38f}, {0.93f, 0.87f, 0.73f}, {0.62f, 0.45f, 0.36f}},
       {0.17f, 0.21f, 0.27f},
       {0.38f, 0.32f, 0.20f},
       {0.42f, 0.30f, 0.10f},
       {0.66f, 0.30f, 0.22f},
       true},
      // Residential: pastel houses with slate roofs.
      {{{0.64f, 0.86f, 0.75f},
        {0.95f, 0.72f, 0.74f},
        {0.96f, 0.89f, 0.58f},
        {0.78f, 0.72f, 0.90f},
        {0.67f, 0.81f, 0.94f}},
       {0.24f, 0.34f, 0.44f},
       {0.36f, 0.36f, 0.30f},
       {0.40f, 0.32f, 0.12f},
       {0.42f, 0.44f, 0.50f},
       true},
      // Market: bold teal, orange, white and yellow shop fronts.
      {{{0.26f, 0.64f, 0.64f}, {0.96f, 0.60f, 0.27f}, {0.94f, 0.94f, 0.92f}, {0.98f, 0.82f, 0.30f}},
       {0.30f, 0.46f, 0.58f},
       {0.40f, 0.50f, 0.56f},
       {0.26f, 0.26f, 0.22f},
       {0.52f, 0.52f, 0.54f},
       false},
  };
  return palettes[static_cast<int>(d)];
}

namespace detail {

// Rows are picked by the integer value of the style, as in Palette, so a new or moved enumerator
// needs its row in the same place.
const StyleTable& Table(BuildingStyle s) {
  static const StyleTable tables[kStyleCount] = {
      {{{16, 16}, {20, 20}, {18, 14}}, {10, 14, 18}},  // Tower
      {{{12, 12}, {16, 12}, {20, 14}}, {5, 7, 9}},     // Office
      {{{12, 10}, {14, 12}, {18, 12}}, {3, 4, 6}},     // Apartment
      {{{8, 8}, {8, 10}, {10, 12}}, {2, 3, 4}},        // Townhouse
      {{{10, 8}, {12, 10}, {14, 10}}, {1, 2, 2}},      // Shop
  };
  return tables[static_cast<int>(s)];
}

// The weights of each list add up to 1, for example 0.35 + 0.35 + 0.3 for the market; keep that
// when changing one. Market leaves the switch and takes the last list, which also serves any value
// outside the enum.
std::vector<Weighted> Styles(District d) {
  switch (d) {
    case District::Downtown:
      return {{BuildingStyle::Tower, 0.55f}, {BuildingStyle::Office, 0.45f}};
    case District::OldTown:
      return {{BuildingStyle::Townhouse, 0.65f}, {BuildingStyle::Shop, 0.35f}};
    case District::Residential:
      return {{BuildingStyle::Apartment, 0.6f}, {BuildingStyle::Townhouse, 0.4f}};
    case District::Market:
      break;
  }
  return {{BuildingStyle::Office, 0.35f},
          {BuildingStyle::Shop, 0.35f},
          {BuildingStyle::Apartment, 0.3f}};
}

// Built like Styles: the weights of each list total 1, and Market shares the final return with
// unlisted values.
std::vector<Pattern> Patterns(District d) {
  switch (d) {
    case District::Downtown:
      return {{1, 1, 0.3f}, {2, 1, 0.35f}, {2, 2, 0.35f}};
    case District::OldTown:
      return {{3, 2, 0.5f}, {3, 3, 0.2f}, {2, 2, 0.3f}};
    case District::Residential:
      return {{2, 2, 0.6f}, {2, 1, 0.4f}};
    case District::Market:
      break;
  }
  return {{2, 2, 0.5f}, {3, 2, 0.25f}, {2, 1, 0.25f}};
}

// With the yaw that MeshBuilder::TurnedBox applies, each heading turns local -z toward the axis
// noted for that side: 180 sends it to +z, 270 to +x. The side must be 0 to 3.
float FrontHeading(int side) {
  static constexpr float headings[4] = {180.f, 270.f, 0.f, 90.f};  // +z, +x, -z, -x
  return headings[side];
}

// Passing dx first measures the angle from +z toward +x, in degrees. (1, 0) gives 90, while (-1,
// 0) gives -90 and is lifted to 270. A zero vector gives 0.
float HeadingTo(float dx, float dz) {
  float h = std::atan2(dx, dz) * 57.2957795f;
  if (h < 0) h += 360.f;
  return h;
}

}  // namespace detail
}  // namespace sc::content::city
