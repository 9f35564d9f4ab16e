/*
 * Flattens a multi-material mesh into a one-material copy by multiplying each sub-mesh's material
 * colour into its vertex colours and joining the triangle lists, then points the object's own
 * filter and renderer at the result.
 */
#include "content/city/BuildingRubble.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace sc::content::city {

void BuildingRubble::Bake() {
  if (baked_) return;
  auto* filter = GetComponent<MeshFilter>();
  auto* renderer = GetComponent<MeshRenderer>();
  if (!filter || !filter->mesh || !renderer || renderer->sharedMaterials.empty()) return;
  const Mesh& source = *filter->mesh;
  const auto& materials = renderer->sharedMaterials;
  // The chosen slot must hold a material, since it becomes the only one left; other slots may be
  // null and tint white.
  if (plainMaterial < 0 || plainMaterial >= static_cast<int>(materials.size()) ||
      !materials[plainMaterial])
    return;

  const int count = source.vertexCount();
  std::vector<Color> colors = source.colors();
  // A mesh without vertex colours starts white, so the tint alone remains.
  colors.resize(count, Color::white());
  std::vector<int> all;
  // The renderer's rule: sub-meshes past the list take the last material.
  for (int sub = 0; sub < source.subMeshCount(); ++sub) {
    const int m = std::min(sub, static_cast<int>(materials.size()) - 1);
    const Color tint = materials[m] ? materials[m]->color : Color::white();
    const std::vector<int>& triangles = source.GetTriangles(sub);
    // Every face has vertices of its own, so a vertex belongs to one sub-mesh and is tinted once.
    std::vector<bool> tinted(count, false);
    for (int i : triangles) {
      // Triangles of one face share vertices; without the skip, a 0.5 tint would be applied twice
      // and give 0.25.
      if (i < 0 || i >= count || tinted[i]) continue;
      tinted[i] = true;
      colors[i] = Color(colors[i].r * tint.r, colors[i].g * tint.g, colors[i].b * tint.b, 1.f);
    }
    all.insert(all.end(), triangles.begin(), triangles.end());
  }

  auto baked = std::make_shared<Mesh>(source.name() + " (rubble)");
  baked->vertices(source.vertices());
  baked->normals(source.normals());
  baked->uv(source.uv());
  baked->colors(std::move(colors));
  baked->triangles(std::move(all));
  baked->bounds(source.bounds());
  filter->mesh = std::move(baked);
  renderer->sharedMaterials = {materials[plainMaterial]};
  // Set only on success, so a call that returned early can be repeated, while a second bake cannot
  // tint again.
  baked_ = true;
}

}  // namespace sc::content::city
