// The blocks of the city: districts, what each block is used for, and the lots with their
// buildings and car parks.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "content/city/CityPlan.h"
#include "content/city/detail/BlockPlanner.h"

namespace sc::content::city::detail {

// Fills a CityPlan with blocks and what stands on them, creating no scene objects. District
// centres come first because each block takes its district from the nearest one, and uses are
// handed out before any block is laid out. Each block then goes through the method for its use and
// gets its sidewalk, and traffic lights, verges and spots follow once all blocks are done. Random
// draws are taken in sequence, so adding, removing or reordering one changes the city that a given
// layout number produces.
void BlockPlanner::Plan() {
  Districts();
  Blocks();
  for (BlockPlan& b : plan_.blocks) {
    switch (b.use) {
      case BlockUse::Buildings:
        Lots(b);
        break;
      case BlockUse::Park:
        Park(b);
        break;
      case BlockUse::Plaza:
        Plaza(b);
        break;
      case BlockUse::FootballPark:
        FootballPark(b);
        break;
    }
    Sidewalk(b);
  }
  TrafficLights();
  Verges();
  Spots();
}

void BlockPlanner::Districts() {
  // The first district, Downtown, starts at cell 3 or 4 on each axis. The braces matter: they fix
  // the order of the two draws from left to right, which the arguments of an ordinary call would
  // not.
  centres_[0] = {3.f + rng_.Range(0, 2), 3.f + rng_.Range(0, 2)};
  for (int d = 1; d < kDistrictCount; ++d) {
    // Looks for a spot at least 3.5 cells from all earlier centres. The candidate is stored before
    // the test, so after 50 failures the last one stays and the district still has a centre.
    for (int attempt = 0; attempt < 50; ++attempt) {
      const Vector2 c{static_cast<float>(rng_.Range(0, kCells)),
                      static_cast<float>(rng_.Range(0, kCells))};
      bool apart = true;
      for (int e = 0; e < d; ++e)
        if (Vector2::Distance(c, centres_[e]) < 3.5f) apart = false;
      centres_[d] = c;
      if (apart) break;
    }
  }
}

District BlockPlanner::DistrictOf(float cx, float cz) const {
  // Distances are in cells. Downtown's is scaled by 1.15, so a block 2 cells from it counts as 2.3
  // and goes to another centre at 2.2. On a tie the lower index wins.
  int best = 0;
  float bestD = 1e9f;
  for (int d = 0; d < kDistrictCount; ++d) {
    // Downtown reaches a little less far than the others.
    const float dist = Vector2::Distance({cx, cz}, centres_[d]) * (d == 0 ? 1.15f : 1.f);
    if (dist < bestD) {
      bestD = dist;
      best = d;
    }
  }
  return static_cast<District>(best);
}

void BlockPlanner::Blocks() {
  for (int bz = 0; bz < kCells; ++bz)
    for (int bx = 0; bx < kCells; ++bx) {
      int x0, z0, x1, z1;
      g_.CellSpan(bx, bz, x0, z0, x1, z1);
      // A merged block covers several cells but is added once, from the cell at its low corner.
      if (x0 != bx || z0 != bz) continue;
      BlockPlan b;
      b.area = g_.BlockArea(x0, z0, x1, z1);
      b.cellX = x0;
      b.cellZ = z0;
      // The span includes both ends, so cells 2 to 3 make a width of 2 and the district is judged
      // from the middle, 2.5.
      b.cellsX = x1 - x0 + 1;
      b.cellsZ = z1 - z0 + 1;
      b.district = DistrictOf((x0 + x1) * 0.5f, (z0 + z1) * 0.5f);
      plan_.blocks.push_back(b);
    }
  // The first merged block holds the football park, a second one stays built up.
  for (BlockPlan& b : plan_.blocks)
    if (b.cellsX * b.cellsZ > 1) {
      b.use = BlockUse::FootballPark;
      break;
    }
  // The plaza by the centre, where the population gathers.
  static constexpr int centre[4][2] = {{4, 4}, {3, 4}, {4, 3}, {3, 3}};
  // Takes the first of the four central cells that is not part of a merged block. If all of them
  // are merged, no plaza is set here.
  for (const auto& c : centre) {
    BlockPlan* b = BlockAt(c[0], c[1]);
    if (b && b->cellsX * b->cellsZ == 1) {
      b->use = BlockUse::Plaza;
      // Points into plan_.blocks, so no block may be added after this, or the pointer would
      // dangle. The same holds for the park options below.
      plaza_ = b;
      break;
    }
  }
  // Three parks away from the centre, preferring the quiet districts.
  std::vector<BlockPlan*> options;
  for (BlockPlan& b : plan_.blocks) {
    const bool central = b.cellX >= 3 && b.cellX <= 4 && b.cellZ >= 3 && b.cellZ <= 4;
    if (b.use != BlockUse::Buildings || central || b.cellsX * b.cellsZ > 1) continue;
    options.push_back(&b);
    // Listing a quiet block twice doubles its chance. With 10 quiet blocks and 5 others there are
    // 25 entries, so a quiet one is drawn 2 times in 25 and another 1 in 25.
    if (b.district == District::Residential || b.district == District::OldTown)
      options.push_back(&b);
  }
  for (int parks = 0; parks < 3 && !options.empty();) {
    BlockPlan* b = options[static_cast<size_t>(rng_.Range(0, static_cast<int>(options.size())))];
    // Removes both copies, so a block cannot be drawn again. With fewer than three candidates the
    // loop ends when the list is empty.
    options.erase(std::remove(options.begin(), options.end(), b), options.end());
    b->use = BlockUse::Park;
    ++parks;
  }
}

BlockPlan* BlockPlanner::BlockAt(int bx, int bz) {
  // Matches any cell a merged block covers, not just its corner, and returns null where no block
  // lies.
  for (BlockPlan& b : plan_.blocks)
    if (bx >= b.cellX && bx < b.cellX + b.cellsX && bz >= b.cellZ && bz < b.cellZ + b.cellsZ)
      return &b;
  return nullptr;
}

void BlockPlanner::Lots(const BlockPlan& b) {
  // Green courtyards between the houses of the quieter quarters.
  if (b.district == District::Residential || b.district == District::OldTown)
    plan_.lawns.push_back(b.area.Shrunk(plan_.sidewalkWidth + 0.3f));
  const Area inner = b.area.Shrunk(plan_.sidewalkWidth + kLotSetback);
  // Remembers where this block's buildings begin, so the planter check further down looks at these
  // and not at the whole city.
  const size_t firstBuilding = plan_.buildings.size();
  const Pattern pattern = PickWeighted(rng_, Patterns(b.district));
  // The pattern's "along" count follows the longer side, so a block lying the other way gets the
  // same layout turned.
  const bool longX = inner.width() >= inner.depth();
  const int nx = longX ? pattern.along : pattern.across;
  const int nz = longX ? pattern.across : pattern.along;
  // The gaps lie between lots and not at the ends: with a width of 40, three lots and a gap of 2,
  // each lot is (40 - 4) / 3 = 12 wide.
  const float lw = (inner.width() - kLotGap * (nx - 1)) / nx;
  const float ld = (inner.depth() - kLotGap * (nz - 1)) / nz;
  for (int iz = 0; iz < nz; ++iz)
    for (int ix = 0; ix < nx; ++ix) {
      Area lot{inner.x0 + ix * (lw + kLotGap), inner.z0 + iz * (ld + kLotGap), 0, 0};
      lot.x1 = lot.x0 + lw;
      lot.z1 = lot.z0 + ld;
      Lot(b, lot);
    }
  // Downtown's towers stand on paved forecourts, with planters in the corners left free.
  if (b.district != District::Downtown) return;
  const Area paved = b.area.Shrunk(plan_.sidewalkWidth + 0.3f);
  plan_.paths.push_back(paved);
  const float top = plan_.pavementHeight + kPathTopping;
  for (int k = 0; k < 4; ++k) {
    // The two bits of k choose the corner: bit 0 the x side and bit 1 the z side, so k = 2 is low
    // x and high z.
    const float x = (k & 1) ? paved.x1 - 2.f : paved.x0 + 2.f;
    const float z = (k & 2) ? paved.z1 - 2.f : paved.z0 + 2.f;
    bool free = true;
    for (size_t i = firstBuilding; i < plan_.buildings.size(); ++i) {
      const BuildingPlan& bp = plan_.buildings[i];
      // At 90 or 270 degrees the building's width runs along z, so its two half sizes swap. The
      // margin of 1.6 covers half of the planter's 2.2 box and leaves 0.5 free.
      const bool turned = std::fmod(bp.heading, 180.f) != 0.f;
      const float hx = (turned ? bp.key.depth : bp.key.width) * 0.5f + 1.6f;
      const float hz = (turned ? bp.key.width : bp.key.depth) * 0.5f + 1.6f;
      if (std::abs(x - bp.position.x) < hx && std::abs(z - bp.position.z) < hz) free = false;
    }
    if (free) AddProp(PropKind::Planter, x, top, z, 0, props_.Range(0, 3));
  }
}

int BlockPlanner::FrontSide(const Area& block, const Area& lot) {
  // Sides are numbered 0 to 3 for +z, +x, -z and -x, and the smallest gap to the block's edge
  // wins. Gaps within 0.5 of each other count as equal and a draw decides, so a corner lot may
  // face either street.
  const float gaps[4] = {block.z1 - lot.z1, block.x1 - lot.x1, lot.z0 - block.z0,
                         lot.x0 - block.x0};
  int best = 0;
  for (int s = 1; s < 4; ++s)
    if (gaps[s] < gaps[best] - 0.5f || (std::abs(gaps[s] - gaps[best]) <= 0.5f && rng_.Range(0, 2)))
      best = s;
  return best;
}

void BlockPlanner::Lot(const BlockPlan& b, const Area& lot) {
  const int side = FrontSide(b.area, lot);
  const bool frontAlongX = side == 0 || side == 2;
  const float frontLen = frontAlongX ? lot.width() : lot.depth();
  const float deepLen = frontAlongX ? lot.depth() : lot.width();

  const bool carParkDistrict =
      b.district == District::Market || b.district == District::Residential;
  // The draw comes last, so it is taken only for lots that could hold a car park. At least 10
  // along the front leaves room for three bays.
  if (carParkDistrict && frontLen >= 10 && deepLen >= 10 && rng_.value() < 0.12f) {
    CarPark(lot, side);
    return;
  }

  std::vector<Weighted> styles = Styles(b.district);
  // Each failed attempt drops a style from the list, so it is not tried again. After three
  // failures, or when no style is left, the lot becomes a garden.
  for (int attempt = 0; attempt < 3 && !styles.empty(); ++attempt) {
    const Weighted pick = PickWeighted(rng_, styles);
    const StyleTable& t = Table(pick.style);
    // The largest footprint that fits, now and then the next largest for a livelier street.
    std::vector<int> fits;
    for (int f = 0; f < 3; ++f)
      if (t.footprints[f].w <= frontLen && t.footprints[f].d <= deepLen) fits.push_back(f);
    std::sort(fits.begin(), fits.end(), [&](int a, int c) {
      return t.footprints[a].w * t.footprints[a].d > t.footprints[c].w * t.footprints[c].d;
    });
    if (fits.empty()) {
      styles.erase(std::remove_if(styles.begin(), styles.end(),
                                  [&](const Weighted& w) { return w.style == pick.style; }),
                   styles.end());
      continue;
    }
    // Sorted by area, largest first, so index 1 is the second largest and is used about 30 percent
    // of the time. With areas 120, 80 and 64 the choice is 120 or 80, never 64.
    const int best = fits[fits.size() > 1 && rng_.value() < 0.3f ? 1 : 0];
    BuildingPlan bp;
    bp.key.style = pick.style;
    bp.key.width = t.footprints[best].w;
    bp.key.depth = t.footprints[best].d;
    bp.key.floors = t.floors[Floors(pick.style, lot)];
    bp.district = b.district;
    bp.heading = FrontHeading(side);
    bp.facade = rng_.Range(0, static_cast<int>(Palette(b.district).facades.size()));
    bp.litWindows = rng_.value() < 0.35f;
    bp.height = BuildingHeight(bp.key);
    // Flush with the front of the lot, centred along it.
    const float halfDeep = bp.key.depth * 0.5f;
    float x = lot.cx(), z = lot.cz();
    switch (side) {
      case 0:
        z = lot.z1 - halfDeep;
        break;
      case 1:
        x = lot.x1 - halfDeep;
        break;
      case 2:
        z = lot.z0 + halfDeep;
        break;
      default:
        x = lot.x0 + halfDeep;
        break;
    }
    bp.position = {x, plan_.pavementHeight, z};
    plan_.buildings.push_back(bp);
    return;
  }
  // Nothing fits: a small garden.
  if (b.district != District::Residential && b.district != District::OldTown)
    plan_.lawns.push_back(lot);
  // In the quieter districts this is the top of the courtyard lawn that Lots already laid, and
  // elsewhere that of the lawn just added.
  const float top = plan_.pavementHeight + kTopping;
  AddProp(PropKind::Tree, lot.cx(), top, lot.cz(), 0, props_.Range(0, 3));
  AddProp(PropKind::Bush, lot.cx() + 2.5f, top, lot.cz(), 0, 0);
}

int BlockPlanner::Floors(BuildingStyle style, const Area& lot) {
  // Taller toward the heart of downtown.
  const float cx = lot.cx() / kPitch + kCells * 0.5f - 0.5f;
  const float cz = lot.cz() / kPitch + kCells * 0.5f - 0.5f;
  const float d = Vector2::Distance({cx, cz}, centres_[0]);
  // An index into the style's floor table, not a number of floors. The clamp keeps it within 0 to
  // 2: a 2 near the centre would become 3 and is held at 2.
  int level = rng_.Range(0, 3);
  if (style == BuildingStyle::Tower || style == BuildingStyle::Office)
    level = std::clamp(level + (d < 1.2f ? 1 : 0) - (d > 2.5f ? 1 : 0), 0, 2);
  return level;
}

void BlockPlanner::CarPark(const Area& lot, int side) {
  const float top = plan_.pavementHeight + kPathTopping;
  plan_.paths.push_back(lot);
  const bool rowAlongX = side == 0 || side == 2;
  const float run = rowAlongX ? lot.width() : lot.depth();
  // Whole bays of 2.9, with the remainder split between both ends. A run of 20 gives 6 bays, or
  // 17.4, and a start 1.3 in.
  const int bays = static_cast<int>((run - 1) / 2.9f);
  const float start = (rowAlongX ? lot.x0 : lot.z0) + (run - bays * 2.9f) * 0.5f;
  // Cars nose in from the street side, in one row at the back of the lot.
  const float rowAt = (side == 0 || side == 1) ? (rowAlongX ? lot.z0 : lot.x0) + 2.6f
                                               : (rowAlongX ? lot.z1 : lot.x1) - 2.6f;
  const float facing = FrontHeading(side) + 180.f;
  for (int k = 0; k <= bays; ++k) {
    const float at = start + k * 2.9f;
    MarkingPlan m;
    m.center =
        rowAlongX ? Vector3{at, top + kMarkingLift, rowAt} : Vector3{rowAt, top + kMarkingLift, at};
    // The row's middle is 2.6 from the back of the lot, so a line of 4.8 ends 0.2 short of it.
    m.length = 4.8f;
    m.width = 0.12f;
    m.heading = rowAlongX ? 0.f : 90.f;
    plan_.markings.push_back(m);
    // Six bays need seven lines, so the last pass draws a line and has no bay after it. About 30
    // percent of the bays stay empty.
    if (k == bays || props_.value() < 0.3f) continue;
    const float mid = at + 1.45f;
    AddProp(PropKind::ParkedCar, rowAlongX ? mid : rowAt, top, rowAlongX ? rowAt : mid,
            std::fmod(facing + (props_.value() < 0.5f ? 0.f : 180.f), 360.f), props_.Range(0, 6));
  }
}

void BlockPlanner::AddProp(PropKind kind, float x, float y, float z, float heading, int variant) {
  plan_.props.push_back({kind, {x, y, z}, heading, variant});
}

void PlanBlocks(const Grid& grid, uint32_t layout, CityPlan& plan) {
  BlockPlanner(grid, layout, plan).Plan();
}

}  // namespace sc::content::city::detail
