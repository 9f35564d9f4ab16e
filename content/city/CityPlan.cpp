/*
 * Derives the square street and outer bounds from the last grid line, then lets the road and block
 * planners fill the same plan.
 */
#include "content/city/CityPlan.h"

#include "content/city/detail/PlanGrid.h"

namespace sc::content::city {

const SpotPlan* CityPlan::Spot(const std::string& name) const {
  for (const SpotPlan& s : spots)
    if (s.name == name) return &s;
  return nullptr;
}

CityPlan PlanCity(uint32_t layout) {
  CityPlan plan;
  plan.layout = layout;
  const detail::Grid grid = detail::PlanGrid(layout);
  const float s = grid.vx[detail::kCells].coord + grid.vx[detail::kCells].width * 0.5f;
  plan.streets = {-s, -s, s, s};
  const float b = s + detail::kVergeDepth + detail::kWallThickness;
  plan.bounds = {-b, -b, b, b};
  // Roads come first because the verges are cut around the loops added here.
  detail::PlanRoads(grid, plan);
  detail::PlanBlocks(grid, layout, plan);
  return plan;
}

}  // namespace sc::content::city
