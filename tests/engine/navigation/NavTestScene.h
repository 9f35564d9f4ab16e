#pragma once
// Small navigation scenes for the navigation tests: flat boxes tagged as navigation geometry.
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSourceTag.h"
#include "tests/support/EngineFixture.h"

namespace sc::test {

class NavFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    NavMesh::Clear();
  }
  void TearDown() override {
    NavMesh::Clear();
    EngineFixture::TearDown();
  }

  // A box whose top face is at `top`, centred on (x, z) in the horizontal plane.
  static NavMeshSourceTag* Slab(const char* name, float x, float z, float sizeX, float sizeZ,
                                float top = 0.0f, float thickness = 1.0f, int area = 0,
                                Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->position({x, top - thickness * 0.5f, z});
    auto* tag = go->AddComponent<NavMeshSourceTag>();
    tag->boxSize = {sizeX, thickness, sizeZ};
    tag->area = area;
    return tag;
  }
};

}  // namespace sc::test
