// The transformation packs: each controller template's bodies, their looks and handling, and
// the catalogue's prices for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/templates/PackLooks.h"
#include "content/templates/PlayerTemplates.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/packages/character/Health.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/core/Core.h"
#include "game/shapes/PlayerController.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class PackLooksTest : public test::EngineFixture {};

// What a player feels and sees of one pack's template.
struct Body {
  // A body that the pack lacks leaves its fields at these defaults, so packs with different bodies
  // can still be compared.
  size_t shapes = 0;
  float robotSpeed = 0, robotJump = 0, carTorque = 0, carMass = 0;
  int carHealth = 0;
  float carScale = 0;
  std::string carModel;
  std::vector<Color> truckColours;
};

// Looks at direct children only and returns null when there is none of that name, which the reader
// below takes to mean that the pack lacks the body.
Transform* Child(Transform* t, const char* name) {
  for (Transform* c : t->children())
    if (c->gameObject()->name() == name) return c;
  return nullptr;
}

// Copies plain values out of the template's instance and keeps no pointers, so the result can
// still be compared after the instance is destroyed.
Body Read(GameObject* root) {
  Body b;
  auto* controller = root->GetComponent<PlayerController>();
  b.shapes = controller->Shapes.size();
  Transform* t = root->transform();
  if (Transform* robot = Child(t, "Robot")) {
    auto* walker = robot->GetComponent<ThirdPersonController>();
    b.robotSpeed = walker->moveSpeed;
    b.robotJump = walker->jumpHeight;
  }
  if (Transform* car = Child(t, "Car")) {
    auto* vc = car->GetComponent<VehicleController>();
    b.carTorque = vc->maxEngineTorque;
    b.carMass = car->GetComponent<Rigidbody>()->mass();
    b.carHealth = car->GetComponent<Health>()->maxHealth;
    for (Transform* c : car->children()) b.carScale = std::max(b.carScale, c->localScale().x);
    // The mesh names and vertex counts are strung together into a fingerprint of the model: a mesh
    // "Body" with 320 vertices adds "Body320,". Two packs with the same string wear the same car
    // shape, and then only its scale or the truck's colours can tell them apart.
    for (MeshFilter* f : car->gameObject()->GetComponentsInChildren<MeshFilter>(true))
      if (f->mesh) b.carModel += f->mesh->name() + std::to_string(f->mesh->vertexCount()) + ",";
  }
  // The models are painted by their vertex colours.
  if (Transform* truck = Child(t, "Truck"))
    for (MeshFilter* f : truck->gameObject()->GetComponentsInChildren<MeshFilter>(true))
      if (f->mesh)
        for (const Color& c : f->mesh->colors()) b.truckColours.push_back(c);
  return b;
}

TEST_F(PackLooksTest, EveryPackHasItsOwnBodiesAndOnlyTheSecondLacksTheFlyer) {
  content::RegisterPlayerTemplates();
  const auto looks = content::PackLooks();
  ASSERT_GE(looks.size(), 4u);
  std::vector<Body> bodies;
  for (size_t pack = 0; pack < looks.size(); ++pack) {
    SCOPED_TRACE("pack " + std::to_string(pack));
    GameObject* root =
        Instantiate(Resources::LoadTemplate("Player/Controllers/" + std::to_string(pack)));
    ASSERT_NE(root, nullptr);
    bodies.push_back(Read(root));
    // The pack index starts at 0, so the one with four shapes is the second.
    EXPECT_EQ(bodies.back().shapes, pack == 1 ? 4u : 5u);
    EXPECT_FALSE(bodies.back().truckColours.empty()) << "the truck wears its model";
    // The frame after the call lets the destruction go through, so that only one pack's controller
    // is in the scene when the next is instantiated.
    Destroy(root);
    Frames(1);
  }
  // Any two packs differ in how they drive and in how they look.
  for (size_t a = 0; a < bodies.size(); ++a)
    for (size_t b = a + 1; b < bodies.size(); ++b) {
      SCOPED_TRACE("packs " + std::to_string(a) + " and " + std::to_string(b));
      const Body &x = bodies[a], &y = bodies[b];
      // Exact comparison of floats is fine here, since the question is whether the templates were
      // given different values. One difference in handling is enough, and the next check asks for
      // one in looks on its own.
      EXPECT_TRUE(x.robotSpeed != y.robotSpeed || x.robotJump != y.robotJump ||
                  x.carTorque != y.carTorque || x.carMass != y.carMass);
      EXPECT_TRUE(x.carModel != y.carModel || x.carScale != y.carScale ||
                  x.truckColours != y.truckColours);
    }
}

TEST_F(PackLooksTest, CataloguePricesEveryPackAndUseEveryBranchOfThePriceRule) {
  const Core* core = Core::Inst();
  ASSERT_NE(core, nullptr);
  ASSERT_EQ(core->PackPrices.size(), content::PackLooks().size())
      << "one price per controller template";
  // The price decides how a pack is sold: up to 10 it isn't for sale, from 11 to 1000 it costs
  // diamonds, above 1000 coins. So 500 is a diamond price and 5000 a coin price.
  EXPECT_LE(core->PackPrices[0], 10) << "pack 0 is owned from the start, not sold";
  // Pack 0 is left out of the loop, so both currencies have to turn up among the packs that are
  // really sold.
  bool coins = false, diamonds = false;
  for (size_t i = 1; i < core->PackPrices.size(); ++i) {
    const int p = core->PackPrices[i];
    EXPECT_GT(p, 10) << "pack " << i << " could never be bought";
    coins |= p > 1000;
    diamonds |= p > 10 && p <= 1000;
  }
  EXPECT_TRUE(coins);
  EXPECT_TRUE(diamonds);
}

TEST_F(PackLooksTest, FinishTurnsColoursButLeavesGreysAndSharedMaterialsAlone) {
  using content::Finished;
  using content::PackFinish;
  struct Case {
    const char* what;
    Color in;
    PackFinish finish;
    Color out;
  };
  // The finish starts with the hue turn in degrees, then the factors for saturation and
  // brightness. Without saturation a colour becomes the mean of its channels: (0.9 + 0.3 + 0) / 3
  // = 0.4. Turning red by 120 degrees gives pure green.
  const Case cases[] = {
      {"no finish", {0.8f, 0.2f, 0.1f, 0.5f}, {}, {0.8f, 0.2f, 0.1f, 0.5f}},
      {"a grey keeps its hue", {0.4f, 0.4f, 0.4f, 1}, {120.f, 1, 1, -1, {}}, {0.4f, 0.4f, 0.4f, 1}},
      {"a third of a turn", {1, 0, 0, 1}, {120.f, 1, 1, -1, {}}, {0, 1, 0, 1}},
      {"no saturation", {0.9f, 0.3f, 0.0f, 1}, {0, 0, 1, -1, {}}, {0.4f, 0.4f, 0.4f, 1}},
      {"darker, kept in range", {1, 1, 1, 1}, {0, 1, 0.5f, -1, {}}, {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Color got = Finished(c.in, c.finish);
    EXPECT_NEAR(got.r, c.out.r, 1e-4f);
    EXPECT_NEAR(got.g, c.out.g, 1e-4f);
    EXPECT_NEAR(got.b, c.out.b, 1e-4f);
    // Alpha is passed through exactly, whatever the finish does to the colour; the first case
    // checks this with 0.5.
    EXPECT_EQ(got.a, c.in.a);
  }

  auto shared = std::make_shared<Material>("Paint", Color(1, 0, 0, 1));
  GameObject* a = GameObject::Create("A");
  // B hangs under A, so a finish applied to B must leave A alone, while one applied to A reaches
  // both. The counts returned below, 1 and then 2, show this.
  GameObject* b = GameObject::Create("B", a->transform());
  for (GameObject* o : {a, b}) o->AddComponent<MeshRenderer>()->sharedMaterials = {shared};
  PackFinish shiny{120.f, 1, 1, 0.9f, Color(0.5f, 0.5f, 0.5f, 1)};
  EXPECT_EQ(content::ApplyFinish(b->transform(), shiny), 1);
  EXPECT_EQ(shared->color, Color(1, 0, 0, 1)) << "the shared material is untouched";
  // A still holds the very same material object, so B was given a copy of its own instead of the
  // shared one being edited.
  EXPECT_EQ(a->GetComponent<MeshRenderer>()->material(), shared);
  const MaterialPtr mine = b->GetComponent<MeshRenderer>()->material();
  EXPECT_NEAR(mine->color.g, 1.f, 1e-4f);
  EXPECT_FLOAT_EQ(mine->smoothness, 0.9f);
  EXPECT_GT(mine->emissionColor.g, 0.f);
  // The robot keeps its parts' colours and takes only the shine and glow.
  EXPECT_EQ(content::ApplyFinish(a->transform(), shiny, true), 2);
  // With the last argument true, A stays red where the 120 degree turn made B green.
  EXPECT_EQ(a->GetComponent<MeshRenderer>()->material()->color, Color(1, 0, 0, 1));

  // A mesh painted by its vertices is recoloured in a copy, and its white material kept white.
  auto painted = std::make_shared<Mesh>("Painted");
  // Two red vertices and a grey one: the turn of hue must change the first two and leave the
  // third.
  painted->vertices({Vector3::zero(), Vector3::right(), Vector3::up()});
  painted->colors({Color(1, 0, 0, 1), Color(1, 0, 0, 1), Color(0.5f, 0.5f, 0.5f, 1)});
  GameObject* c = GameObject::Create("C");
  c->AddComponent<MeshFilter>()->mesh = painted;
  c->AddComponent<MeshRenderer>()->sharedMaterials = {std::make_shared<Material>("White")};
  content::ApplyFinish(c->transform(), shiny);
  const MeshPtr copy = c->GetComponent<MeshFilter>()->mesh;
  // The filter has to point to a new mesh, because other objects may be drawing the one it was
  // given.
  ASSERT_NE(copy, painted);
  EXPECT_EQ(painted->colors()[0], Color(1, 0, 0, 1));
  EXPECT_NEAR(copy->colors()[0].g, 1.f, 1e-4f);
  EXPECT_NEAR(copy->colors()[2].r, 0.5f, 1e-4f);
  EXPECT_EQ(c->GetComponent<MeshRenderer>()->material()->color, Color::white());
}

}  // namespace
}  // namespace sc
