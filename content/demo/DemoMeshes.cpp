// Generated meshes and small object helpers for the demo scene.
#include <cmath>

#include "content/demo/DemoParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace sc::content::demo {

// Builds the cube and sphere geometry in code and assembles scene objects from it. Each mesh is
// generated on the first call and kept in a function static, so later calls return the same shared
// pointer and a change to the mesh shows on its other users. MakeShape relies on that identity to
// choose a collider.
MeshPtr CubeMesh() {
  static MeshPtr mesh = [] {
    auto m = std::make_shared<Mesh>("Cube");
    std::vector<Vector3> v, n;
    std::vector<int> tris;
    // One face per axis direction, four vertices each so that edges stay sharp.
    const Vector3 axes[6] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                             Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const Vector3& normal : axes) {
      // Up and down faces need another u: with u parallel to the normal the cross product would be
      // zero and the face would collapse.
      Vector3 u = std::abs(normal.y) > 0.5f ? Vector3::right() : Vector3::up();
      Vector3 w = Vector3::Cross(normal, u);
      const int base = static_cast<int>(v.size());
      const Vector3 c = normal * 0.5f;
      v.push_back(c - u * 0.5f - w * 0.5f);
      v.push_back(c + u * 0.5f - w * 0.5f);
      v.push_back(c + u * 0.5f + w * 0.5f);
      v.push_back(c - u * 0.5f + w * 0.5f);
      for (int k = 0; k < 4; ++k) n.push_back(normal);
      // Since w is normal x u, this order winds all six faces the same way round their outward
      // normals.
      tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->vertices(std::move(v));
    m->normals(std::move(n));
    m->triangles(std::move(tris));
    return m;
  }();
  return mesh;
}

MeshPtr SphereMesh() {
  static MeshPtr mesh = [] {
    auto m = std::make_shared<Mesh>("Sphere");
    constexpr int kRings = 12, kSegments = 20;
    constexpr float kPi = 3.14159265358979f;
    std::vector<Vector3> v, n;
    std::vector<int> tris;
    for (int r = 0; r <= kRings; ++r) {
      const float phi = kPi * r / kRings;
      // The extra column repeats the first one's positions, so the last segment closes without
      // wrapping its index.
      for (int s = 0; s <= kSegments; ++s) {
        const float theta = 2 * kPi * s / kSegments;
        Vector3 p{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
        n.push_back(p);
        v.push_back(p * 0.5f);
      }
    }
    for (int r = 0; r < kRings; ++r) {
      for (int s = 0; s < kSegments; ++s) {
        // Each ring holds 21 vertices, so r = 1, s = 2 gives a = 23 and b = 44, directly below.
        const int a = r * (kSegments + 1) + s, b = a + kSegments + 1;
        tris.insert(tris.end(), {a, a + 1, b, a + 1, b + 1, b});
      }
    }
    m->vertices(std::move(v));
    m->normals(std::move(n));
    m->triangles(std::move(tris));
    return m;
  }();
  return mesh;
}

MaterialPtr MakeMaterial(const char* name, Color color) {
  return std::make_shared<Material>(name, color);
}

GameObject* MakeShape(const char* name, const MeshPtr& mesh, const MaterialPtr& material,
                      Vector3 position, Vector3 scale, Transform* parent, bool collider) {
  GameObject* obj = GameObject::Create(name, parent);
  // A parented shape reads position in its parent's space, a root in world space.
  if (parent) {
    obj->transform()->localPosition(position);
  } else {
    obj->transform()->position(position);
  }
  obj->transform()->localScale(scale);
  obj->AddComponent<MeshFilter>()->mesh = mesh;
  obj->AddComponent<MeshRenderer>()->material(material);
  if (collider) {
    // Compares pointers, not geometry: any other mesh, even another sphere, gets a box.
    if (mesh == SphereMesh()) {
      obj->AddComponent<SphereCollider>()->radius(0.5f);
    } else {
      obj->AddComponent<BoxCollider>()->size(Vector3::one());
    }
  }
  return obj;
}

}  // namespace sc::content::demo
