#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class GameObjectTest : public test::EngineFixture {};

// A plain interface: no type record, found by dynamic_cast.
struct Hittable {
  virtual ~Hittable() = default;
  virtual int hits() const = 0;
};

class Base : public Behaviour {
  SC_OBJECT(Base, Behaviour)
};
class Derived : public Base {
  SC_OBJECT(Derived, Base)
};
class Sibling : public Base, public Hittable {
  SC_OBJECT(Sibling, Base)
  int hits() const override { return 3; }
};
// Derives without a record of its own: it reports Derived's record and is still a Derived.
class Unrecorded : public Derived {};

// Lookups by type match derived types and nothing else, whether the type has a record of its
// own, inherits one, or is an interface outside the object types.
TEST_F(GameObjectTest, ComponentLookupsMatchDerivedTypesOnly) {
  GameObject* go = GameObject::Create("go");
  auto* sibling = go->AddComponent<Sibling>();
  auto* unrecorded = go->AddComponent<Unrecorded>();
  auto* derived = go->AddComponent<Derived>();

  EXPECT_EQ(go->GetComponent<Base>(), sibling);
  EXPECT_EQ(go->GetComponent<Derived>(), unrecorded);
  EXPECT_EQ(go->GetComponent<Unrecorded>(), unrecorded);
  EXPECT_EQ(go->GetComponent<Sibling>(), sibling);
  ASSERT_NE(go->GetComponent<Hittable>(), nullptr);
  EXPECT_EQ(go->GetComponent<Hittable>()->hits(), 3);
  EXPECT_EQ(go->GetComponents<Base>().size(), 3u);
  EXPECT_EQ(go->GetComponents<Derived>(), (std::vector<Derived*>{unrecorded, derived}));
  EXPECT_EQ(go->GetComponents<Hittable>().size(), 1u);
  EXPECT_EQ(go->GetComponent<Behaviour>(), sibling);
  EXPECT_NE(go->GetComponent<Component>(), nullptr);  // the Transform is one too

  GameObject* child = GameObject::Create("child", go->transform());
  EXPECT_EQ(child->GetComponent<Base>(), nullptr);
  EXPECT_EQ(child->GetComponentInParent<Derived>(), unrecorded);
  EXPECT_EQ(go->GetComponentInChildren<Sibling>(), sibling);
  child->AddComponent<Derived>();
  EXPECT_EQ(go->GetComponentsInChildren<Derived>().size(), 3u);
}

}  // namespace
}  // namespace sc
