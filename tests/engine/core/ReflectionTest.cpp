/*
 * Tests runtime type records built from each class's static Reflect function. TypeOf gives the one
 * record for a type, which holds its own fields and methods and links to its parent, and
 * TypeRegistry finds records by name. Through a record the tests create objects, copy fields
 * between them while redirecting object references, and call methods with a loosely typed argument
 * that is converted or refused. The classes in refl_test are sample data covering the supported
 * kinds of field and parameter.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sc {
namespace refl_test {

// An enumerator's value differs from its position in the name table: Dino is listed third but
// equals 4.
enum class Shape { Robot = 1, Car = 2, Dino = 4 };

class ReflNode : public Object {
  SC_OBJECT(ReflNode, Object)
};
// Unrelated to ReflNode, so it serves as the wrong type where a ReflNode is expected.
class ReflOtherNode : public Object {
  SC_OBJECT(ReflOtherNode, Object)
};

// A plain struct rather than an Object; it has no type record with a parent and is reached as a
// field of Gadget, alone and inside a vector.
struct Price {
  int amount = 0;
  std::string currency = "Coins";
  Ref<ReflNode> seller;
  // Left out of Reflect, so a copy must keep the destination's own value of 7.
  int notReflected = 7;

  static void Reflect(Reflector<Price>& r) {
    r.Field("amount", &Price::amount)
        .Field("currency", &Price::currency)
        .Field("seller", &Price::seller);
  }
};

class GadgetBase : public Object {
  SC_OBJECT(GadgetBase, Object)
  int health = 100;
  std::string label;
  Ref<ReflNode> target;

  void Heal(int amount) { health += amount; }
  void Rename(const std::string& value) { label = value; }
  // Takes no parameter, so its arity is 0 and Invoke accepts whatever argument it is given and
  // ignores it.
  void Clear() { health = 0; }
  // Shows that an exception thrown by the method leaves Invoke and reaches the caller.
  void Fail(int) { throw std::runtime_error("boom"); }

  // The order of these calls is the order in which fields are listed and copied.
  static void Reflect(Reflector<GadgetBase>& r) {
    r.Field("health", &GadgetBase::health).Field("label", &GadgetBase::label);
    r.Field("target", &GadgetBase::target);
    r.Method("Heal", &GadgetBase::Heal).Method("Rename", &GadgetBase::Rename);
    r.Method("Clear", &GadgetBase::Clear).Method("Fail", &GadgetBase::Fail);
  }
};

// Holds one field of each kind the tests cover: numbers, an enum, math types, references in a
// vector, a map and nested structs.
class Gadget : public GadgetBase {
  SC_OBJECT(Gadget, GadgetBase)
  float speed = 1.f;
  double weight = 2.0;
  uint8_t level = 0;
  bool armed = false;
  Shape shape = Shape::Robot;
  Vector3 offset;
  Quaternion rotation;
  Color tint;
  std::vector<Ref<ReflNode>> nodes;
  std::map<std::string, int> scores;
  Price price;
  std::vector<Price> prices;
  // Not passed to Reflect; the copy test relies on it staying at 1 in the destination.
  int unreflected = 1;
  ReflNode* followed = nullptr;

  void SetSpeed(float value) { speed = value; }
  void SetShape(Shape value) { shape = value; }
  void Arm(bool value) { armed = value; }
  // Takes a typed pointer while the argument carries an Object pointer, so the call has to be
  // refused when the object is not a ReflNode.
  void Follow(ReflNode* node) { followed = node; }
  // Builds an owned string because the view need not outlive the call. It writes a base class
  // field, so a refused call can be seen there.
  void Tag(std::string_view text) { label = std::string(text) + "!"; }
  // Its return value is dropped: Invoke reports only whether the call was accepted.
  int Level() const { return level; }

  static void Reflect(Reflector<Gadget>& r) {
    r.Field("speed", &Gadget::speed)
        .Field("weight", &Gadget::weight)
        .Field("level", &Gadget::level)
        .Field("armed", &Gadget::armed)
        .Field("shape", &Gadget::shape)
        .Field("offset", &Gadget::offset)
        .Field("rotation", &Gadget::rotation)
        .Field("tint", &Gadget::tint)
        .Field("nodes", &Gadget::nodes)
        .Field("scores", &Gadget::scores)
        .Field("price", &Gadget::price)
        .Field("prices", &Gadget::prices);
    r.Method("SetSpeed", &Gadget::SetSpeed).Method("SetShape", &Gadget::SetShape);
    r.Method("Arm", &Gadget::Arm).Method("Follow", &Gadget::Follow).Method("Tag", &Gadget::Tag);
    r.Method("Level", &Gadget::Level);
  }
};

// Declares no Reflect of its own: the base's must not be registered a second time.
class QuietGadget : public GadgetBase {
  // Name lookup still finds the inherited Reflect through QuietGadget, so the presence of that
  // name does not prove the class declared its own.
  SC_OBJECT(QuietGadget, GadgetBase)
};

// The pure virtual method means no instance can be built, so its record has no factory: Create
// logs an error and returns null.
class AbstractGadget : public Object {
  SC_OBJECT(AbstractGadget, Object)
  virtual void Act() = 0;
};

namespace a {
// Shares its bare name with b::Clash; the registry's names leave out the namespace, so the two
// collide.
class Clash : public Object {
  SC_OBJECT(Clash, Object)
};
}  // namespace a
namespace b {
class Clash : public Object {
  SC_OBJECT(Clash, Object)
};
}  // namespace b

}  // namespace refl_test

// These names let a string argument select a Shape: "Dino" is accepted, while "Boat" is not listed
// and is refused.
template <>
struct EnumNames<refl_test::Shape> {
  static constexpr std::pair<refl_test::Shape, const char*> values[] = {
      {refl_test::Shape::Robot, "Robot"},
      {refl_test::Shape::Car, "Car"},
      {refl_test::Shape::Dino, "Dino"}};
};

namespace {

using namespace refl_test;

TEST(TypeInfoTest, RegistersChainFactoryAndOwnFieldsOnly) {
  const TypeInfo& probe = TypeOf<Gadget>();
  EXPECT_EQ(probe.name(), "Gadget");
  // There is one record per type, so comparing addresses is enough to compare types here and
  // below.
  ASSERT_EQ(probe.parent(), &TypeOf<GadgetBase>());
  EXPECT_EQ(probe.parent()->parent(), &TypeOf<Object>());
  EXPECT_EQ(TypeOf<Object>().name(), "Object");
  EXPECT_EQ(TypeOf<Object>().parent(), nullptr);
  EXPECT_TRUE(probe.IsA(TypeOf<GadgetBase>()));
  EXPECT_TRUE(probe.IsA(TypeOf<Object>()));
  EXPECT_FALSE(TypeOf<GadgetBase>().IsA(probe));
  EXPECT_EQ(TypeRegistry::Find("Gadget"), &probe);
  EXPECT_EQ(TypeRegistry::Find("NoSuchType"), nullptr);

  // The object's virtual type() is the same record.
  Gadget p;
  EXPECT_EQ(&p.type(), &probe);

  ASSERT_TRUE(probe.CanCreate());
  std::unique_ptr<Object> made = probe.Create();
  // Create returns a base pointer, so the cast is what proves that a real Gadget was built.
  EXPECT_NE(dynamic_cast<Gadget*>(made.get()), nullptr);

  const TypeInfo& quiet = TypeOf<QuietGadget>();
  // A record lists only what its own class reflects, but lookup by name climbs to the parents.
  // SetSpeed belongs to the sibling Gadget, so it is not found.
  EXPECT_TRUE(quiet.fields().empty());
  EXPECT_TRUE(quiet.methods().empty());
  ASSERT_NE(quiet.FindField("health"), nullptr);
  EXPECT_EQ(quiet.FindField("health")->owner(), &TypeOf<GadgetBase>());
  EXPECT_NE(quiet.FindMethod("Heal"), nullptr);
  EXPECT_EQ(quiet.FindMethod("SetSpeed"), nullptr);

  LogCapture log;
  EXPECT_FALSE(TypeOf<AbstractGadget>().CanCreate());
  EXPECT_EQ(TypeOf<AbstractGadget>().Create(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(TypeInfoTest, FieldLabelsForTheInspector) {
  // A map makes the comparison independent of field order, which is checked separately at the end.
  // Container labels are built from their element labels, while enums and structs share a general
  // word.
  std::map<std::string, std::string> labels;
  for (const FieldInfo& f : TypeOf<Gadget>().fields()) labels[f.name()] = f.typeLabel();
  const std::map<std::string, std::string> expected = {{"speed", "float"},
                                                       {"weight", "double"},
                                                       {"level", "uint8"},
                                                       {"armed", "bool"},
                                                       {"shape", "enum"},
                                                       {"offset", "Vector3"},
                                                       {"rotation", "Quaternion"},
                                                       {"tint", "Color"},
                                                       {"nodes", "vector<Ref<ReflNode>>"},
                                                       {"scores", "map<string, int>"},
                                                       {"price", "struct"},
                                                       {"prices", "vector<struct>"}};
  EXPECT_EQ(labels, expected);
  EXPECT_EQ(TypeOf<Gadget>().fields().front().name(), "speed");  // declaration order
}

TEST(TypeRegistryTest, NameClashIsAnErrorAndTheFirstTypeKeepsTheName) {
  LogCapture log;
  // Both types are first asked for after the log capture starts, so the error from registering the
  // second one is caught. Asking for a::Clash first is what lets it keep the name.
  const TypeInfo& first = TypeOf<a::Clash>();
  TypeOf<b::Clash>();
  EXPECT_TRUE(log.Contains("two types are named 'Clash'"));
  EXPECT_EQ(TypeRegistry::Find("Clash"), &first);
}

// A copied tree: `inside` has a copy (`insideCopy`), `outside` does not.
class TypeInfoCopyTest : public ::testing::Test {
 protected:
  // Returns the copy that stands for an id, or null when there is none, in which case the
  // reference keeps its old target. The callback captures the fixture and notes each id it is
  // asked about, so tests can check the visiting order.
  RefRemap Remap() {
    return [this](ObjectId id) -> Object* {
      asked.push_back(id);
      if (id == inside.id()) return &insideCopy;
      if (id == wrongTypeSource.id()) return &wrongTypeCopy;
      return nullptr;
    };
  }

  ReflNode inside, insideCopy, outside, wrongTypeSource;
  // Offered as the copy of a ReflNode although it is not one; a Ref<ReflNode> must end up null
  // rather than point at it.
  ReflOtherNode wrongTypeCopy;
  std::vector<ObjectId> asked;
};

TEST_F(TypeInfoCopyTest, CopiesBaseFieldsFirstAndRemapsInsideRefs) {
  Gadget src;
  src.health = 42;
  src.label = "hero";
  src.target = &inside;
  src.speed = 3.5f;
  src.level = 9;
  src.shape = Shape::Dino;
  src.offset = Vector3(1, 2, 3);
  src.tint = Color(0.5f, 0.25f, 0.f, 1.f);
  // Covers the four outcomes for a reference: a target with no copy, one with a copy, one whose
  // copy has the wrong type, and null.
  src.nodes = {&outside, &inside, &wrongTypeSource, nullptr};
  src.scores = {{"a", 1}, {"b", 2}};
  src.price.amount = 300;
  src.price.seller = &inside;
  src.price.notReflected = 99;
  src.prices.resize(2);
  src.prices[1].seller = &outside;
  src.unreflected = 55;

  // Starts with default values that differ from the source, so each field shows whether it was
  // copied.
  Gadget dst;
  TypeOf<Gadget>().CopyFields(dst, src, Remap());

  EXPECT_EQ(dst.health, 42);
  EXPECT_EQ(dst.label, "hero");
  EXPECT_EQ(dst.target.get(), &insideCopy);
  EXPECT_EQ(dst.speed, 3.5f);
  EXPECT_EQ(dst.level, 9);
  EXPECT_EQ(dst.shape, Shape::Dino);
  EXPECT_EQ(dst.offset, Vector3(1, 2, 3));
  EXPECT_EQ(dst.tint.g, 0.25f);
  ASSERT_EQ(dst.nodes.size(), 4u);
  EXPECT_EQ(dst.nodes[0].get(), &outside);  // outside the tree: kept
  EXPECT_EQ(dst.nodes[1].get(), &insideCopy);
  EXPECT_EQ(dst.nodes[2].get(), nullptr);  // its copy is not a ReflNode
  EXPECT_EQ(dst.nodes[3].get(), nullptr);
  EXPECT_EQ(dst.scores, src.scores);
  EXPECT_EQ(dst.price.amount, 300);
  EXPECT_EQ(dst.price.seller.get(), &insideCopy);
  EXPECT_EQ(dst.price.notReflected, 7);  // nested structs copy reflected fields only
  ASSERT_EQ(dst.prices.size(), 2u);
  EXPECT_EQ(dst.prices[1].seller.get(), &outside);
  EXPECT_EQ(dst.unreflected, 1);

  // The base's Ref is visited before any of the derived type's.
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), inside.id());
  // The second id comes from nodes[0], since nodes is the first field of Gadget that holds
  // references; the first came from the base's target.
  EXPECT_EQ(asked[1], outside.id());
}

TEST_F(TypeInfoCopyTest, RefsKeepTheirTargetWithoutARemapAndMismatchedTypesCopyNothing) {
  Gadget src;
  src.target = &inside;
  src.health = 5;
  Gadget dst;
  TypeOf<Gadget>().CopyFields(dst, src, nullptr);
  EXPECT_EQ(dst.target.get(), &inside);
  EXPECT_EQ(dst.health, 5);

  // Copying Gadget fields onto a GadgetBase would write past the object.
  LogCapture log;
  // Only a GadgetBase, so CopyFields must check the destination's type before writing anything;
  // health staying at 100 shows that it did.
  GadgetBase base;
  TypeOf<Gadget>().CopyFields(base, src, Remap());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(base.health, 100);

  // A base type's record copies just the base part.
  QuietGadget quiet;
  // Neither object is exactly a GadgetBase, but both derive from it, which is all this record
  // needs.
  TypeOf<GadgetBase>().CopyFields(quiet, src, Remap());
  EXPECT_EQ(quiet.health, 5);
  EXPECT_EQ(quiet.target.get(), &insideCopy);

  // A single field by name.
  Gadget one;
  src.speed = 8.f;
  TypeOf<Gadget>().FindField("speed")->Copy(one, src, nullptr);
  EXPECT_EQ(one.speed, 8.f);
  // The source has health 5, so 100 here shows that no other field came along.
  EXPECT_EQ(one.health, 100);
}

TEST(MethodInfoTest, InvokesWithConvertedArgumentsAndRefusesBadOnes) {
  ReflNode node;
  ReflOtherNode other;
  struct Case {
    const char* method;
    MessageArg arg;
    bool accepted;
  };
  // Numbers and bools convert to one another, text converts only to string parameters or enum
  // names, and an object must have the parameter's type. An empty argument suits only methods
  // without a parameter.
  const Case cases[] = {
      {"Heal", 5, true},
      {"Heal", 2.9f, true},  // float to int truncates
      {"Heal", true, true},
      {"Heal", std::string("5"), false},
      {"Heal", std::monostate{}, false},
      {"SetSpeed", 4, true},
      {"Arm", 1.f, true},
      {"SetShape", 2, true},
      {"SetShape", std::string("Dino"), true},
      {"SetShape", std::string("Boat"), false},
      {"Rename", std::string("zed"), true},
      {"Rename", 3, false},
      {"Tag", std::string("t"), true},
      {"Follow", static_cast<Object*>(&node), true},
      {"Follow", static_cast<Object*>(&other), false},
      {"Clear", std::string("ignored"), true},
      {"Level", std::monostate{}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " arg index " + std::to_string(c.arg.index()));
    // A new object per case keeps one call's effect from hiding in the next.
    Gadget p;
    p.health = 10;
    // Looking up through the object's own type also finds methods declared in GadgetBase, such as
    // Heal.
    const MethodInfo* m = p.type().FindMethod(c.method);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Invoke(p, c.arg), c.accepted);
    if (!c.accepted) {
      // A refused call does nothing.
      EXPECT_EQ(p.health, 10);
      EXPECT_EQ(p.shape, Shape::Robot);
      EXPECT_EQ(p.label, "");
      EXPECT_EQ(p.followed, nullptr);
    }
  }

  // The table checks only acceptance, so the calls below check the converted values: 2.9 becomes
  // 2, and health goes from 100 to 102.
  Gadget p;
  p.type().FindMethod("Heal")->Invoke(p, 2.9f);
  EXPECT_EQ(p.health, 102);
  p.type().FindMethod("SetShape")->Invoke(p, std::string("Car"));
  EXPECT_EQ(p.shape, Shape::Car);
  p.type().FindMethod("SetSpeed")->Invoke(p, 4);
  EXPECT_EQ(p.speed, 4.f);
  p.type().FindMethod("Arm")->Invoke(p, 1.f);
  EXPECT_TRUE(p.armed);
  p.type().FindMethod("Follow")->Invoke(p, static_cast<Object*>(&node));
  EXPECT_EQ(p.followed, &node);
  p.type().FindMethod("Tag")->Invoke(p, std::string("t"));
  EXPECT_EQ(p.label, "t!");
  EXPECT_EQ(p.type().FindMethod("Clear")->arity(), 0);
  EXPECT_EQ(p.type().FindMethod("Heal")->arity(), 1);
  EXPECT_THROW(p.type().FindMethod("Fail")->Invoke(p, 1), std::runtime_error);
}

}  // namespace
}  // namespace sc
