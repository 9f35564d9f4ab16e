/*
 * Holds a constant table of pack looks and lays a look's finish over a body's renderers. A caller
 * picks a row by index and hands its finish to the recolouring pass, which walks the renderers
 * under a root and swaps their meshes and materials for altered copies. Vertex colours and
 * material colours go through the same colour function, which turns the hue first, then scales
 * saturation and brightness. The pass works from whatever the renderers hold at the time, so a
 * second pass builds on the first.
 */
#include "content/templates/PackLooks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace sc::content {
namespace {

// Pack 0 is the game as it ships; 1 is today's flyer-less set; 2 and 3 trade speed for weight.
// Each differs in what it drives (model, size, finish) and in how it drives.
constexpr PackLook kLooks[] = {
    {"Classic",
     "Robot, car, truck, dino and flyer: the all-rounder",
     true,
     "Models/car",
     0.36f,
     "Models/truck",
     0.62f,
     1.f,
     {},
     {4.f, 7.f, 1.2f, 540.f, 1200.f, 180.f, 1200.f, 35.f, 2000.f, 1200.f, 10.f, 3.f, 500.f}},
    {"Street",
     "A pink cab, a red truck and a quick robot: no flyer",
     false,
     "Models/taxi",
     0.34f,
     "Models/truck",
     0.62f,
     1.f,
     {240.f, 1.15f, 1.f, -1.f, Color(0, 0, 0, 1)},
     {5.f, 8.5f, 1.4f, 720.f, 1500.f, 190.f, 1000.f, 42.f, 2200.f, 1100.f, 10.f, 3.f, 450.f}},
    {"Chrome Racer",
     "Light and fast: a GT car, silver bodies, high jumps",
     true,
     "Models/race_car_0",
     0.36f,
     "Models/truck",
     0.62f,
     0.9f,
     {0.f, 0.f, 1.25f, 0.85f, Color(0.02f, 0.03f, 0.05f, 1)},
     {5.5f, 9.5f, 2.2f, 720.f, 1900.f, 240.f, 850.f, 38.f, 2400.f, 900.f, 14.f, 4.f, 380.f}},
    {"Titan",
     "Big, heavy and tough: a muscle car, glowing dark armour",
     true,
     "Models/race_car_3",
     0.38f,
     "Models/truck",
     0.62f,
     1.25f,
     {0.f, 0.45f, 0.55f, 0.5f, Color(0.2f, 0.07f, 0.f, 1)},
     {3.4f, 6.f, 0.9f, 400.f, 2600.f, 160.f, 1900.f, 30.f, 3400.f, 2000.f, 8.f, 2.2f, 900.f}},
};

// Turns c round the grey axis by `degrees` (Rodrigues' rotation about (1,1,1)/sqrt 3), which
// keeps its brightness and its distance from grey.
Color TurnHue(Color c, float degrees) {
  // The weights of each row sum to 1, so greys come out unchanged. At 120 degrees cosA is -0.5 and
  // k and s are both 0.5, giving m00 = 0, m01 = 0, m02 = 1: pure red becomes pure green. Other
  // angles can push a channel below 0 or above 1; the caller clamps.
  const float a = degrees * 0.0174532925f;
  const float cosA = std::cos(a), sinA = std::sin(a);
  const float k = (1.f - cosA) / 3.f, s = sinA / std::sqrt(3.f);
  const float m00 = cosA + k, m01 = k - s, m02 = k + s;
  return {m00 * c.r + m01 * c.g + m02 * c.b, m02 * c.r + m00 * c.g + m01 * c.b,
          m01 * c.r + m02 * c.g + m00 * c.b, c.a};
}

}  // namespace

std::span<const PackLook> PackLooks() { return kLooks; }

const PackLook& PackLookOf(int index) {
  // The sign is tested before the cast to size_t, since a negative index would otherwise become a
  // huge one.
  return index >= 0 && index < static_cast<int>(std::size(kLooks))
             ? kLooks[static_cast<size_t>(index)]
             : kLooks[0];
}

Color Finished(Color c, const PackFinish& f) {
  Color t = f.hue != 0.f ? TurnHue(c, f.hue) : c;
  // Saturation moves each channel to or from the mean of the three, then brightness scales the
  // result. With saturation 0 and brightness 1.25, (0.8, 0.2, 0.2) has mean 0.4 and ends as 0.5 in
  // every channel.
  const float grey = (t.r + t.g + t.b) / 3.f;
  auto channel = [&](float v) {
    return std::clamp((grey + (v - grey) * f.saturation) * f.brightness, 0.f, 1.f);
  };
  return {channel(t.r), channel(t.g), channel(t.b), c.a};
}

int ApplyFinish(Transform* root, const PackFinish& finish, bool keepHue) {
  if (!root) return 0;
  PackFinish applied = finish;
  if (keepHue) {
    applied.hue = 0;
    applied.saturation = 1;
    applied.brightness = 1;
  }
  const bool recolour = applied.hue != 0 || applied.saturation != 1 || applied.brightness != 1;
  // The models paint with vertex colours over white materials: the colours are turned in copies
  // of the meshes, one copy per source mesh.
  std::unordered_map<const Mesh*, MeshPtr> copies;
  auto finished = [&](const MeshPtr& mesh) -> MeshPtr {
    if (!mesh || !recolour || mesh->colors().empty()) return mesh;
    // The reference points into the map, so filling it below also stores the copy for later
    // renderers that use the same mesh.
    MeshPtr& copy = copies[mesh.get()];
    if (!copy) {
      copy = std::make_shared<Mesh>(*mesh);
      std::vector<Color> colours = mesh->colors();
      for (Color& c : colours) c = Finished(c, applied);
      copy->colors(std::move(colours));
    }
    return copy;
  };
  int changed = 0;
  for (Renderer* r : root->gameObject()->GetComponentsInChildren<Renderer>(true)) {
    bool coloured = false;
    if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r)) {
      coloured = skinned->sharedMesh && !skinned->sharedMesh->colors().empty();
      skinned->sharedMesh = finished(skinned->sharedMesh);
      skinned->bindPoseMesh = finished(skinned->bindPoseMesh);
    } else if (auto* filter = r->GetComponent<MeshFilter>()) {
      coloured = filter->mesh && !filter->mesh->colors().empty();
      filter->mesh = finished(filter->mesh);
    }
    for (MaterialPtr& m : r->sharedMaterials) {
      if (!m) continue;
      // Copied per slot even when the finish changes nothing, so a material used by two renderers
      // becomes two copies and counts twice.
      auto copy = std::make_shared<Material>(*m);
      // A surface painted by its vertices takes the finish there, not twice.
      if (!coloured) copy->color = Finished(m->color, applied);
      // Only ever raises the shine: a finish of 0.5 leaves a surface at 0.7 as it is.
      if (applied.smoothness >= 0) copy->smoothness = std::max(m->smoothness, applied.smoothness);
      copy->emissionColor =
          Color(m->emissionColor.r + applied.glow.r, m->emissionColor.g + applied.glow.g,
                m->emissionColor.b + applied.glow.b, 1.f);
      m = std::move(copy);
      ++changed;
    }
  }
  return changed;
}

}  // namespace sc::content
