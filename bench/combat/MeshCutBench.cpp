// Cutting a building piece (2,024 triangles, recessed windows on every facade cell) by planes
// through its middle, against copying the mesh once: a cut's pieces hold every triangle
// again, so one copy is the least any cut costs.
#include <benchmark/benchmark.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "game/combat/MeshSlicer.h"
#include "tests/game/combat/SliceShapes.h"

namespace sc {
namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void MeshCut(benchmark::State& state) {
  const SliceMesh building = slicetest::BenchBuilding();
  const Vector3 centre(7.5f, 9.6f, 6.f);
  // Oblique planes through windows, the sides and the roof, one along a row of vertices (the
  // storey line at y = 9.6) and one through the middle of a window row.
  const std::vector<Plane> planes = {Plane(Vector3(0.3f, 1, 0.2f), centre),
                                     Plane(Vector3(1, 0.1f, 0.05f), centre),
                                     Plane(Vector3(0.2f, 0.3f, 1), centre),
                                     Plane(Vector3(1, 1, 1), centre),
                                     Plane(Vector3(-0.7f, 0.4f, 0.2f), centre),
                                     Plane(Vector3(0.1f, 1, 0.7f), centre),
                                     Plane(Vector3::up(), centre),
                                     Plane(Vector3::up(), Vector3(0, 8.f, 0))};

  // What every cut must give, checked outside the timing.
  const double volume = MeshSlicer::Volume(building);
  double worstError = 0;
  bool closed = MeshSlicer::IsClosed(building);
  double triangles = 0;
  for (const Plane& p : planes) {
    const SliceResult r = MeshSlicer::Cut(building, p);
    double sum = 0;
    for (const SliceMesh& piece : r.pieces) {
      sum += MeshSlicer::Volume(piece);
      closed &= MeshSlicer::IsClosed(piece);
      triangles += double(piece.triangleCount());
    }
    closed &= r.pieces.size() >= 2;
    worstError = std::max(worstError, std::fabs(sum - volume) / volume);
  }

  // As the game cuts: into one result whose pieces' storage is reused from cut to cut.
  // Each cut goes into one result whose pieces' storage is reused, as the game cuts. Each
  // is followed by the floor, a copy of the building into fresh storage, so that both run in
  // the same state of the caches and the allocator; and by a copy into storage kept from copy
  // to copy (no allocation at all), for the memory traffic alone. The heap keeps what is
  // freed meanwhile: glibc otherwise gives a block this size back to the system at each free
  // and faults it in again at the next allocation, which would time the kernel, not the copy.
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
#endif
  std::vector<double> cuts, copies, kept;
  size_t i = 0;
  SliceResult r;
  SliceMesh copied;
  for (auto _ : state) {
    auto t0 = Clock::now();
    MeshSlicer::Cut(building, planes[i++ % planes.size()], r);
    benchmark::DoNotOptimize(r.pieces.data());
    cuts.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    t0 = Clock::now();
    {
      SliceMesh copy = building;
      benchmark::DoNotOptimize(copy.indices.data());
    }
    copies.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    t0 = Clock::now();
    copied = building;
    benchmark::DoNotOptimize(copied.indices.data());
    kept.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  // The slicer keeps the weld and the closedness check of the mesh it cut last (one model
  // shared by many buildings is cut again and again); cuts alternating between two meshes
  // never find it, for the cost of a mesh cut the first time.
  SliceMesh other = building;
  for (Vector3& p : other.positions) p.y += 1e-3f;
  const SliceMesh* alternate[2] = {&building, &other};
  std::vector<double> firstCuts;
  for (size_t k = 0; k < cuts.size(); ++k) {
    const auto t0 = Clock::now();
    MeshSlicer::Cut(*alternate[k & 1], planes[k % planes.size()], r);
    benchmark::DoNotOptimize(r.pieces.data());
    firstCuts.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
  }
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, 128 << 10);  // the defaults
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
#endif
  const double cut = Median(cuts), copy = Median(copies);
  state.counters["median_cut_us"] = cut * 1e6;
  state.counters["median_copy_us"] = copy * 1e6;
  state.counters["ratio"] = copy > 0 ? cut / copy : 0;
  state.counters["ratio_kept_copy"] = Median(kept) > 0 ? cut / Median(kept) : 0;
  state.counters["median_first_cut_us"] = Median(firstCuts) * 1e6;
  state.counters["ratio_first_cut"] = copy > 0 ? Median(firstCuts) / copy : 0;
  state.counters["triangles"] = triangles / double(planes.size());
  state.counters["closed"] = closed ? 1 : 0;
  state.counters["volume_error"] = worstError;
}
BENCHMARK(MeshCut)->Name("Combat/MeshCut")->Iterations(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sc
