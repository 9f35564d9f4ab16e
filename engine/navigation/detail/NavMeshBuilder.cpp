/*
 * Turns loose triangles into a tiled Detour navigation mesh. BuildTiledNavMesh checks the
 * settings, flattens the sources into one Geometry, derives the voxel configuration, sizes the
 * tile grid, sorts the triangles into per-tile buckets and runs the Recast steps on one tile after
 * another. The tiles share a TileJob, whose scratch vectors are reused and whose polygon count
 * shows at the end whether anything walkable came out. Errors travel as strings: the first
 * non-empty one ends the build, and the mesh moves into the result only after the last tile has
 * succeeded.
 */
#include "engine/navigation/detail/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/navigation/DetourAllocator.h"
#include "engine/navigation/NavMesh.h"

namespace sc::detail {

// Defined here because the header only forward-declares dtNavMesh. Freeing the mesh also frees the
// tile data it took over through DT_TILE_FREE_DATA.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Releases Recast's intermediate buffers of one tile however the tile's build ends.
struct TileScratch {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~TileScratch() {
    // Recast's free functions accept null, so a tile that stops halfway needs no checks here.
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// Flattened input: nine floats and one Recast area per triangle.
struct Geometry {
  // Triangle t owns verts[9t] to verts[9t + 8], areas[t] and xzBounds[4t] to xzBounds[4t + 3], so
  // the three vectors must grow together.
  std::vector<float> verts;
  std::vector<unsigned char> areas;
  std::vector<float> xzBounds;  // minX, minZ, maxX, maxZ per triangle
  float bmin[3] = {0, 0, 0};
  float bmax[3] = {0, 0, 0};
  size_t triangleCount() const { return areas.size(); }
};

bool Finite(float v) { return std::isfinite(v); }

// Returns a message for the first setting out of range, or an empty string. The finite test is
// needed beside each range test because NaN compares false with any bound and would slip through.
std::string CheckSettings(const NavMeshBuildSettings& s) {
  std::ostringstream err;
  auto bad = [&](const char* name, float value, const char* rule) {
    err << "NavMesh: build setting " << name << " = " << value << " " << rule;
  };
  if (!Finite(s.agentRadius) || s.agentRadius < 0)
    bad("agentRadius", s.agentRadius, "must be >= 0");
  else if (!Finite(s.agentHeight) || s.agentHeight <= 0)
    bad("agentHeight", s.agentHeight, "must be > 0");
  else if (!Finite(s.agentClimb) || s.agentClimb < 0)
    bad("agentClimb", s.agentClimb, "must be >= 0");
  else if (!Finite(s.agentSlope) || s.agentSlope < 0 || s.agentSlope >= 90)
    bad("agentSlope", s.agentSlope, "must be in [0, 90)");
  else if (!Finite(s.cellSize) || s.cellSize < 0.01f)
    bad("cellSize", s.cellSize, "must be >= 0.01");
  else if (!Finite(s.cellHeight) || s.cellHeight < 0.01f)
    bad("cellHeight", s.cellHeight, "must be >= 0.01");
  else if (s.tileSize < 16 || s.tileSize > 1024)
    bad("tileSize", static_cast<float>(s.tileSize), "must be in [16, 1024]");
  else if (!Finite(s.minRegionArea) || s.minRegionArea < 0)
    bad("minRegionArea", s.minRegionArea, "must be >= 0");
  return err.str();
}

// Fills g and returns an empty string, or returns the first error found, in which case g may be
// half filled and must not be used.
std::string Flatten(const NavMeshBuildSettings& s, const std::vector<NavMeshBuildSource>& sources,
                    Geometry& g) {
  // A face is walkable when the vertical part of its unit normal reaches this value. At 45 degrees
  // it is about 0.707, so a 30 degree ramp (0.866) passes and a 60 degree one (0.5) does not.
  const float minUp = std::cos(s.agentSlope * 3.14159265f / 180.0f);
  bool first = true;
  for (size_t si = 0; si < sources.size(); ++si) {
    const NavMeshBuildSource& src = sources[si];
    if (src.area < 0 || src.area >= NavMesh::kMaxAreas) {
      return "NavMesh: build source " + std::to_string(si) + " has area " +
             std::to_string(src.area) + "; areas are 0..31";
    }
    if (src.triangles.size() % 3 != 0) {
      return "NavMesh: build source " + std::to_string(si) + " has " +
             std::to_string(src.triangles.size()) + " vertices, not a multiple of 3";
    }
    for (size_t t = 0; t + 2 < src.triangles.size(); t += 3) {
      const Vector3& a = src.triangles[t];
      const Vector3& b = src.triangles[t + 1];
      const Vector3& c = src.triangles[t + 2];
      for (const Vector3* v : {&a, &b, &c}) {
        if (!Finite(v->x) || !Finite(v->y) || !Finite(v->z)) {
          return "NavMesh: build source " + std::to_string(si) + " has a non-finite vertex";
        }
      }
      Vector3 n = Vector3::Cross(b - a, c - a);
      const float len = n.magnitude();
      // Skipped before anything is pushed, which keeps the parallel vectors in step and avoids
      // dividing by a zero length below.
      if (len <= 1e-12f) continue;  // degenerate: contributes no surface
      // The absolute value makes the winding order irrelevant, so a floor facing down counts like
      // one facing up.
      const bool walkable = std::fabs(n.y / len) >= minUp;
      // Steep and Not Walkable triangles stay in the input with the null area: they still fill
      // voxels and so block the agent.
      unsigned char area = RC_NULL_AREA;
      if (src.area != NavMesh::kNotWalkable && walkable)
        area = static_cast<unsigned char>(src.area + 1);
      g.areas.push_back(area);
      for (const Vector3* v : {&a, &b, &c}) {
        g.verts.insert(g.verts.end(), {v->x, v->y, v->z});
        // The first kept vertex seeds the bounds. Growing them from the zero defaults would
        // stretch the grid to the origin for geometry that lies far from it.
        if (first) {
          g.bmin[0] = g.bmax[0] = v->x;
          g.bmin[1] = g.bmax[1] = v->y;
          g.bmin[2] = g.bmax[2] = v->z;
          first = false;
        }
        g.bmin[0] = std::min(g.bmin[0], v->x);
        g.bmin[1] = std::min(g.bmin[1], v->y);
        g.bmin[2] = std::min(g.bmin[2], v->z);
        g.bmax[0] = std::max(g.bmax[0], v->x);
        g.bmax[1] = std::max(g.bmax[1], v->y);
        g.bmax[2] = std::max(g.bmax[2], v->z);
      }
      g.xzBounds.insert(g.xzBounds.end(), {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                                           std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})});
    }
  }
  if (g.triangleCount() == 0) return "NavMesh: no navigation geometry to build from";
  if (std::none_of(g.areas.begin(), g.areas.end(), [](unsigned char a) { return a != 0; }))
    return "NavMesh: no walkable navigation geometry (every triangle is too steep or Not Walkable)";
  return {};
}

// Smallest number of bits whose power of two is at least v: 1 gives 0, 5 gives 3, 64 gives 6.
int Log2Ceil(unsigned v) {
  int bits = 0;
  while ((1u << bits) < v) ++bits;
  return bits;
}

// Holds references to the settings and geometry, so both must outlive it. cfg is a template: each
// tile copies it and fills in its own bounds.
struct TileJob {
  const NavMeshBuildSettings& s;
  const Geometry& g;
  rcConfig cfg{};
  float tileWorld = 0;
  // Height of the bottom voxel layer, shared by the tiles so that surfaces round alike on both
  // sides of a seam. With the lowest vertex at 0 and a cellHeight of 0.2 it is -0.198, which puts
  // the next cell boundary at 0.002.
  float heightBase = 0;
  std::vector<float> verts;  // scratch, reused across tiles
  std::vector<unsigned char> areas;
  int polygons = 0;
};

// Builds tile (tx, ty) from the triangles in `tris`. Returns false with `error` set on a Recast
// failure; an empty tile is success with nothing added.
bool BuildTile(TileJob& job, dtNavMesh& mesh, int tx, int ty, const std::vector<int>& tris,
               std::string& error) {
  if (tris.empty()) return true;
  rcConfig cfg = job.cfg;
  // The tile is voxelised with a margin on each side. With the default settings the border is 5
  // cells or 1.5 m and a tile is 38.4 m wide, so tile 1 covers 36.9 m to 78.3 m from the origin:
  // 41.4 m, which is the 138 cells of cfg.width.
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = job.g.bmin[0] + static_cast<float>(tx) * job.tileWorld - border;
  cfg.bmin[1] = job.heightBase;
  cfg.bmin[2] = job.g.bmin[2] + static_cast<float>(ty) * job.tileWorld - border;
  cfg.bmax[0] = job.g.bmin[0] + static_cast<float>(tx + 1) * job.tileWorld + border;
  cfg.bmax[1] = job.g.bmax[1] + job.s.agentHeight;
  cfg.bmax[2] = job.g.bmin[2] + static_cast<float>(ty + 1) * job.tileWorld + border;

  job.verts.clear();
  job.areas.clear();
  for (int t : tris) {
    const float* v = &job.g.verts[static_cast<size_t>(t) * 9];
    job.verts.insert(job.verts.end(), v, v + 9);
    job.areas.push_back(job.g.areas[static_cast<size_t>(t)]);
  }

  rcContext ctx(false);
  TileScratch tmp;
  // Sets the error and returns false, so a failing step can leave the function in one statement
  // while TileScratch frees the buffers.
  auto fail = [&](const char* step) {
    error = std::string("NavMesh: Recast failed to ") + step + " for tile (" + std::to_string(tx) +
            ", " + std::to_string(ty) + ")";
    return false;
  };
  tmp.solid = rcAllocHeightfield();
  if (!tmp.solid || !rcCreateHeightfield(&ctx, *tmp.solid, cfg.width, cfg.height, cfg.bmin,
                                         cfg.bmax, cfg.cs, cfg.ch))
    return fail("create the heightfield");
  if (!rcRasterizeTriangles(&ctx, job.verts.data(), job.areas.data(),
                            static_cast<int>(job.areas.size()), *tmp.solid, cfg.walkableClimb))
    return fail("rasterize triangles");
  // The order matters. The first filter makes low obstacles such as kerbs walkable again; the next
  // two then remove ledges and places with too little headroom. Run last, the first one could
  // restore spans the ledge filter had taken away.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *tmp.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *tmp.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *tmp.solid);

  tmp.chf = rcAllocCompactHeightfield();
  if (!tmp.chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *tmp.solid, *tmp.chf))
    return fail("compact the heightfield");
  // The compact heightfield replaces this one, so its memory is released early. The pointer must
  // be cleared or the TileScratch destructor would free it twice.
  rcFreeHeightField(tmp.solid);
  tmp.solid = nullptr;
  // Pulls the walkable area back from walls and edges by the agent's radius, so the mesh describes
  // where the agent's centre may go. It must precede the distance field, which is measured from
  // the eroded borders.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *tmp.chf)) return fail("erode by the radius");
  if (!rcBuildDistanceField(&ctx, *tmp.chf)) return fail("build the distance field");
  if (!rcBuildRegions(&ctx, *tmp.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("build regions");

  tmp.cset = rcAllocContourSet();
  if (!tmp.cset ||
      !rcBuildContours(&ctx, *tmp.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *tmp.cset))
    return fail("build contours");
  // A tile holding only obstacles or surfaces too narrow for the agent ends here as a success.
  // dtCreateNavMeshData refuses empty input, so such a tile must not reach it; the npolys test
  // below serves the same purpose.
  if (tmp.cset->nconts == 0) return true;
  tmp.pmesh = rcAllocPolyMesh();
  if (!tmp.pmesh || !rcBuildPolyMesh(&ctx, *tmp.cset, cfg.maxVertsPerPoly, *tmp.pmesh))
    return fail("build polygons");
  tmp.dmesh = rcAllocPolyMeshDetail();
  if (!tmp.dmesh || !rcBuildPolyMeshDetail(&ctx, *tmp.pmesh, *tmp.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *tmp.dmesh))
    return fail("build the detail mesh");
  rcPolyMesh& pm = *tmp.pmesh;
  if (pm.npolys == 0) return true;
  // Polygons store vertex indices in 16 bits, with 0xffff reserved for an unused slot.
  if (pm.nverts >= 0xffff) return fail("fit the tile's vertices in 16 bits");

  for (int i = 0; i < pm.npolys; ++i) {
    // Recast areas are the game's areas plus one (0 is Recast's "no area").
    const int area = pm.areas[i] == RC_NULL_AREA ? 0 : pm.areas[i] - 1;
    pm.areas[i] = static_cast<unsigned char>(area);
    // Query filters select polygons by this bit and price them by the area. Area 2 gets flag 4,
    // while areas 15 to 31 share 0x8000.
    pm.flags[i] = AreaFlag(area);
  }
  dtNavMeshCreateParams p{};
  p.verts = pm.verts;
  p.vertCount = pm.nverts;
  p.polys = pm.polys;
  p.polyAreas = pm.areas;
  p.polyFlags = pm.flags;
  p.polyCount = pm.npolys;
  p.nvp = pm.nvp;
  p.detailMeshes = tmp.dmesh->meshes;
  p.detailVerts = tmp.dmesh->verts;
  p.detailVertsCount = tmp.dmesh->nverts;
  p.detailTris = tmp.dmesh->tris;
  p.detailTriCount = tmp.dmesh->ntris;
  // Detour takes these three in world units, unlike the voxel counts in cfg.
  p.walkableHeight = job.s.agentHeight;
  p.walkableRadius = job.s.agentRadius;
  p.walkableClimb = job.s.agentClimb;
  p.tileX = tx;
  p.tileY = ty;
  p.tileLayer = 0;
  // The contour step has already cut the border off these bounds, so they give the tile's own
  // extent and not the padded one in cfg.
  rcVcopy(p.bmin, pm.bmin);
  rcVcopy(p.bmax, pm.bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return fail("pack the tile");
  // On success the mesh owns data and frees it with the tile. On failure ownership stays here,
  // hence the dtFree.
  if (dtStatusFailed(mesh.addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(data);
    return fail("add the tile (too many polygons for one tile?)");
  }
  job.polygons += pm.npolys;
  return true;
}

}  // namespace

NavBuildResult BuildTiledNavMesh(const NavMeshBuildSettings& s,
                                 const std::vector<NavMeshBuildSource>& sources) {
  NavBuildResult result;
  result.error = CheckSettings(s);
  if (!result.error.empty()) return result;
  Geometry g;
  result.error = Flatten(s, sources, g);
  if (!result.error.empty()) return result;

  TileJob job{s, g};
  rcConfig& cfg = job.cfg;
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  // Height and radius round up and climb rounds down, so rounding errs on the strict side. The
  // defaults give 10 cells of height, 2 of climb and ceil(0.5 / 0.3) = 2 of radius. Recast needs a
  // height of at least 3.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / s.cellHeight)));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  // Areas turn from square metres into cells: 4 / 0.09 gives 44 cells, and the merge limit of 20
  // gives 222.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
  cfg.mergeRegionArea = static_cast<int>(20.0f / (s.cellSize * s.cellSize));
  // Six is the most vertices a Detour polygon can hold.
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileSize;
  // Erosion and region building need to see past the tile's edge for neighbouring tiles to meet.
  // The default radius of 2 cells gives a border of 5, and so a width of 128 + 10 = 138.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  cfg.detailSampleDist = s.cellSize * 6.0f;
  cfg.detailSampleMaxError = s.cellHeight;
  job.tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
  // Recast puts a walkable surface at the next cell boundary above it. Anchoring the
  // boundaries to world multiples of cellHeight, a hair above, makes the mesh lie exactly on
  // surfaces at such heights (floors at whole metres) instead of up to a cell above them.
  job.heightBase =
      std::floor(g.bmin[1] / s.cellHeight) * s.cellHeight - s.cellHeight + s.cellHeight * 0.01f;

  // A 400 m span with 38.4 m tiles needs 11. The lower limit of 1 covers geometry with no extent
  // along an axis, such as a single upright wall beside a thin ramp.
  const int tw = std::max(1, static_cast<int>(std::ceil((g.bmax[0] - g.bmin[0]) / job.tileWorld)));
  const int th = std::max(1, static_cast<int>(std::ceil((g.bmax[2] - g.bmin[2]) / job.tileWorld)));
  const int tileBits = Log2Ceil(static_cast<unsigned>(tw) * static_cast<unsigned>(th));
  // Fourteen tile bits leave 8 for polygons, so a tile can still hold 256.
  if (tileBits > 14) {
    result.error = "NavMesh: the geometry spans " + std::to_string(tw) + " x " +
                   std::to_string(th) + " tiles, more than one mesh can address; raise tileSize";
    return result;
  }
  // Detour packs salt, tile and polygon indices into 32 bits and needs 10 bits of salt.
  const int polyBits = 22 - tileBits;

  dtNavMeshParams params{};
  // Must be the same origin BuildTile counts tx and ty from, or Detour would look for tiles in the
  // wrong place.
  rcVcopy(params.orig, g.bmin);
  params.tileWidth = job.tileWorld;
  params.tileHeight = job.tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  InstallDetourAllocator();
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    result.error = "NavMesh: could not set up a mesh of " + std::to_string(tw * th) + " tiles";
    return result;
  }

  // Each triangle goes to every tile whose bordered area it touches.
  std::vector<std::vector<int>> buckets(static_cast<size_t>(tw * th));
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  for (size_t t = 0; t < g.triangleCount(); ++t) {
    const float* b = &g.xzBounds[t * 4];
    auto cell = [&](float v, float origin, int count) {
      // The clamp matters at the rim: widening by the border can step outside the grid, and a
      // vertex exactly on the far edge can give an index equal to count.
      return std::clamp(static_cast<int>(std::floor((v - origin) / job.tileWorld)), 0, count - 1);
    };
    // With 38.4 m tiles and a 1.5 m border, a triangle from 37 m to 38 m spans 35.5 m to 39.5 m
    // and lands in tiles 0 and 1.
    const int x0 = cell(b[0] - border, g.bmin[0], tw), x1 = cell(b[2] + border, g.bmin[0], tw);
    const int z0 = cell(b[1] - border, g.bmin[2], th), z1 = cell(b[3] + border, g.bmin[2], th);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) buckets[static_cast<size_t>(z * tw + x)].push_back(int(t));
  }

  for (int ty = 0; ty < th; ++ty) {
    for (int tx = 0; tx < tw; ++tx) {
      // A failed tile has set result.error; the partly filled mesh is freed on return and
      // result.mesh stays null.
      if (!BuildTile(job, *mesh, tx, ty, buckets[static_cast<size_t>(ty * tw + tx)], result.error))
        return result;
    }
  }
  // Each tile can succeed and still add nothing, for instance when erosion removes walkways
  // narrower than the agent.
  if (job.polygons == 0) {
    result.error = "NavMesh: the geometry leaves no walkable surface for an agent of radius " +
                   std::to_string(s.agentRadius) + " and height " + std::to_string(s.agentHeight);
    return result;
  }
  result.tiles = tw * th;
  result.polygons = job.polygons;
  result.mesh = std::move(mesh);
  return result;
}

}  // namespace sc::detail
