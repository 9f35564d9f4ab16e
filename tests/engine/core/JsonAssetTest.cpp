/*
 * Loads JSON text into reflected objects and checks both the values that arrive and the errors
 * that come back. The fixture owns a catalogue to load into, two objects that can be referred to,
 * and a resolver that turns paths into them. Loading follows the target's reflected fields, so the
 * Reflect functions and the enum name table decide what a file may contain. The error tables pair
 * a faulty text with the line, field path and message fragment to expect, and check that a failed
 * load leaves the target as it was. Further tests cover field rules, nesting depth and the freeing
 * of very deep trees.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/JsonAsset.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "tests/support/TempDir.h"

namespace sc {
namespace json_test {

enum class Currency { None = 0, Coins = 1, Diamonds = 2 };

// The type that the catalogue's references and listeners point to; hits shows whether a loaded
// listener was really called.
class JsonTemplate : public Object {
  SC_OBJECT(JsonTemplate, Object)
  int hits = 0;
  void Hit(int n) { hits += n; }
  static void Reflect(Reflector<JsonTemplate>& r) { r.Method("Hit", &JsonTemplate::Hit); }
};
// A resolvable object of another type, needed to show that a reference is checked against the type
// of its field as well as its path.
class JsonSound : public Object {
  SC_OBJECT(JsonSound, Object)
};

// A plain struct, not an Object, used as an array item. Fields missing from an item get the
// defaults given here: {"name": "Rex"} loads with price 0 and currency Coins.
struct RobotEntry {
  std::string name;
  int price = 0;
  Currency currency = Currency::Coins;
  static void Reflect(Reflector<RobotEntry>& r) {
    r.Field("name", &RobotEntry::name).Field("price", &RobotEntry::price);
    r.Field("currency", &RobotEntry::currency);
  }
};

class JsonCatalogueBase : public Object {
  SC_OBJECT(JsonCatalogueBase, Object)
  int version = 1;
  static void Reflect(Reflector<JsonCatalogueBase>& r) {
    r.Field("version", &JsonCatalogueBase::version);
  }
};

// Covers the kinds of field the tests load. The initial values matter too: coins 50000 and title
// "Core" are what a failed load must leave behind.
class JsonCatalogue : public JsonCatalogueBase {
  SC_OBJECT(JsonCatalogue, JsonCatalogueBase)
  int coins = 50000;
  // Holds -128 to 127, so the 300 in the error table is a valid integer that does not fit.
  int8_t small = 0;
  float scale = 1.f;
  bool enabled = false;
  std::string title = "Core";
  Currency currency = Currency::None;
  Vector3 spawn;
  Quaternion facing;
  Color tint;
  std::vector<Ref<JsonTemplate>> templates;
  Ref<JsonTemplate> main;
  std::map<std::string, int> scores;
  std::vector<RobotEntry> robots;
  Event<int> onLevel;

  static void Reflect(Reflector<JsonCatalogue>& r) {
    r.Field("coins", &JsonCatalogue::coins).Field("small", &JsonCatalogue::small);
    r.Field("scale", &JsonCatalogue::scale).Field("enabled", &JsonCatalogue::enabled);
    r.Field("title", &JsonCatalogue::title).Field("currency", &JsonCatalogue::currency);
    r.Field("spawn", &JsonCatalogue::spawn).Field("facing", &JsonCatalogue::facing);
    r.Field("tint", &JsonCatalogue::tint).Field("templates", &JsonCatalogue::templates);
    r.Field("main", &JsonCatalogue::main).Field("scores", &JsonCatalogue::scores);
    r.Field("robots", &JsonCatalogue::robots).Field("onLevel", &JsonCatalogue::onLevel);
  }
};

// Rules on fields: required ones over the type chain and in structs, bounds on numbers.
struct RuledEntry {
  std::string name;
  int price = 0;
  static void Reflect(Reflector<RuledEntry>& r) {
    // Required and Min apply to the field named just before them, so the order of the chain
    // matters: name is required, price has the minimum 0.
    r.Field("name", &RuledEntry::name).Required().Field("price", &RuledEntry::price).Min(0);
  }
};

// name is required here in the base, and loading a derived JsonRuled must still report it when it
// is absent.
class JsonRuledBase : public Object {
  SC_OBJECT(JsonRuledBase, Object)
  std::string name = "base";
  static void Reflect(Reflector<JsonRuledBase>& r) {
    r.Field("name", &JsonRuledBase::name).Required();
  }
};

class JsonRuled : public JsonRuledBase {
  SC_OBJECT(JsonRuled, JsonRuledBase)
  int count = 3;
  float ratio = 0.5f;
  double wide = 0;
  std::vector<int> levels;
  std::vector<RuledEntry> entries;
  Vector3 at;
  static void Reflect(Reflector<JsonRuled>& r) {
    // Bounds are inclusive: 10 loads and 11 is refused.
    r.Field("count", &JsonRuled::count).Required().Min(0).Max(10);
    r.Field("ratio", &JsonRuled::ratio).Min(0).Max(1).Field("wide", &JsonRuled::wide);
    // On a vector, Min applies to the items and not to the length: [1, 0] fails at levels[1].
    r.Field("levels", &JsonRuled::levels).Min(1).Field("entries", &JsonRuled::entries);
    r.Field("at", &JsonRuled::at);
  }
};

}  // namespace json_test

// Specialises a template of namespace sc, so it stands outside json_test. The names are used both
// for reading the enum and for the list of valid choices in the error text.
template <>
struct EnumNames<json_test::Currency> {
  static constexpr std::pair<json_test::Currency, const char*> values[] = {
      {json_test::Currency::None, "None"},
      {json_test::Currency::Coins, "Coins"},
      {json_test::Currency::Diamonds, "Diamonds"}};
};

namespace {

using namespace json_test;

class JsonAssetTest : public ::testing::Test {
 protected:
  // Saves the process-wide resolver before replacing it, so that TearDown can restore it. The new
  // one captures this fixture and must not stay installed once the fixture is gone.
  void SetUp() override {
    saved = JsonAsset::refResolver();
    car.name("car");
    // Ignores the expected type and hands back the horn even where a template is wanted, so the
    // mismatch has to be caught by the loader.
    JsonAsset::SetRefResolver([this](std::string_view path, const TypeInfo& expected) -> Object* {
      if (path == "Templates/Car") return &car;
      if (path == "Sounds/Horn") return &horn;
      return nullptr;
    });
    // An entry already in the list tells replacing from appending: after a load of two robots the
    // size must be 2, not 3.
    target.robots.push_back({"Old", 5, Currency::Coins});
  }
  // Resources installs its resolver once per process; give it back.
  void TearDown() override { JsonAsset::SetRefResolver(saved); }

  JsonAsset::RefResolver saved;
  JsonTemplate car;
  JsonSound horn;
  JsonCatalogue target;
};

TEST_F(JsonAssetTest, LoadsEveryFieldKindOverTheTypeChain) {
  // version belongs to the base class. The text also mixes forms: an enum by name and by number, a
  // colour with some channels left out, and a null reference.
  const char* text = R"({
    "version": 3,
    "coins": 100, "small": -5, "scale": 2, "enabled": true, "title": "Ads",
    "currency": "Diamonds",
    "spawn": [1, 2, 3],
    "facing": [0, 90, 0],
    "tint": {"r": 1, "a": 0.5},
    "templates": ["Templates/Car", null],
    "main": "Templates/Car",
    "scores": {"building": 50, "car": 20},
    "robots": [{"name": "Titan", "price": 900, "currency": 2}, {"name": "Rex"}],
    "onLevel": [{"target": "Templates/Car", "method": "Hit", "argument": 4},
                {"target": "Templates/Car", "method": "Hit"}]
  })";
  std::optional<JsonError> error = LoadJsonText(target, text, "Core.json");
  ASSERT_FALSE(error) << error->ToString();
  EXPECT_EQ(target.version, 3);
  EXPECT_EQ(target.coins, 100);
  EXPECT_EQ(target.small, -5);
  EXPECT_EQ(target.scale, 2.f);
  EXPECT_TRUE(target.enabled);
  EXPECT_EQ(target.title, "Ads");
  EXPECT_EQ(target.currency, Currency::Diamonds);
  EXPECT_EQ(target.spawn, Vector3(1, 2, 3));
  // Three numbers in a quaternion field are read as Euler angles.
  EXPECT_EQ(target.facing, Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(target.tint.r, 1.f);
  EXPECT_EQ(target.tint.a, 0.5f);
  ASSERT_EQ(target.templates.size(), 2u);
  EXPECT_EQ(target.templates[0].get(), &car);
  EXPECT_EQ(target.templates[1].get(), nullptr);
  EXPECT_EQ(target.main.get(), &car);
  EXPECT_EQ(target.scores, (std::map<std::string, int>{{"building", 50}, {"car", 20}}));
  ASSERT_EQ(target.robots.size(), 2u);  // replaced, not appended
  EXPECT_EQ(target.robots[0].name, "Titan");
  EXPECT_EQ(target.robots[0].currency, Currency::Diamonds);
  EXPECT_EQ(target.robots[1].price, 0);
  EXPECT_EQ(target.robots[1].currency, Currency::Coins);

  // Invoke(10) calls Hit twice: the first listener uses its stored 4 and the second takes the
  // event's 10, so hits becomes 14.
  target.onLevel.Invoke(10);
  EXPECT_EQ(car.hits, 14);

  // Fields a file leaves out keep their values.
  ASSERT_FALSE(LoadJsonText(target, R"({"coins": 7})", "Core.json"));
  EXPECT_EQ(target.coins, 7);
  EXPECT_EQ(target.title, "Ads");
}

TEST_F(JsonAssetTest, ErrorsNameFileLineAndFieldAndLeaveTheTargetUnchanged) {
  // Lines count from 1. The field is the path to the fault, and is empty when the error belongs to
  // no field.
  struct Case {
    const char* what;
    const char* text;
    int line;
    const char* field;
    const char* message;  // a fragment of the message
  };
  // Each file sets "coins" before the fault, so a partial load would show.
  const Case cases[] = {
      {"missing comma", "{\n  \"coins\": 1\n  \"title\": \"x\"\n}", 3, "", "syntax error"},
      {"unclosed nested value",
       "{\"coins\": 1,\n \"robots\": [{\"name\": \"a\"},\n   {\"price\": }]}", 3, "robots[1].price",
       "syntax error"},
      {"truncated file", "{\"coins\": 1,\n  \"title\": \"x\"\n", 2, "", "syntax error"},
      {"unknown field", "{\"coins\": 1,\n\n  \"coinz\": 2}", 3, "coinz", "unknown field"},
      {"unknown nested field",
       "{\"coins\": 1,\n \"robots\": [\n  {\"name\": \"a\"},\n  {\"name\": \"b\",\n   \"prise\": "
       "3}]}",
       5, "robots[1].prise", "unknown field"},
      {"string for a number", "{\"coins\": 1,\n \"scale\":\n   \"big\"}", 3, "scale",
       "expected a number, got a string"},
      {"number for a string", "{\"coins\": 1, \"title\": 5}", 1, "title", "expected a string"},
      {"object for an array", "{\"coins\": 1,\n \"templates\": {}}", 2, "templates",
       "expected an array"},
      {"fraction for an integer", "{\"coins\": 1.5}", 1, "coins", "expected an integer"},
      {"out of range", "{\"coins\": 1, \"small\": 300}", 1, "small", "out of range"},
      {"bad enum name", "{\"coins\": 1,\n \"robots\": [{\"currency\":\n \"Gems\"}]}", 3,
       "robots[0].currency", "unknown enum value 'Gems'"},
      {"short vector", "{\"coins\": 1, \"spawn\": [1, 2]}", 1, "spawn", "expected 3 numbers"},
      {"unresolved reference", "{\"coins\": 1,\n \"templates\": [\"Templates/Car\",\n \"Nope\"]}",
       3, "templates[1]", "unresolved reference 'Nope'"},
      {"reference of the wrong type", "{\"coins\": 1, \"main\": \"Sounds/Horn\"}", 1, "main",
       "is not a JsonTemplate"},
      {"listener method missing",
       "{\"coins\": 1,\n \"onLevel\": [{\"target\": \"Templates/Car\",\n  \"method\": \"Jump\"}]}",
       3, "onLevel[0].method", "has no method 'Jump'"},
      {"duplicate field", "{\"coins\": 1,\n \"coins\": 2}", 2, "coins", "duplicate field"},
      {"listener argument too large",
       "{\"coins\": 1,\n \"onLevel\": [{\"target\": \"Templates/Car\", \"method\": \"Hit\",\n  "
       "\"argument\": 1e39}]}",
       3, "onLevel[0].argument", "value out of range for float"},
      {"not an object", "\n[1, 2]", 2, "", "expected an object"},
  };
  // The cases share the fixture's target without a reset, so a value leaked by one would still
  // show in the later ones.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<JsonError> error = LoadJsonText(target, c.text, "catalogue/Core.json");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->file, "catalogue/Core.json");
    EXPECT_EQ(error->line, c.line) << error->ToString();
    EXPECT_EQ(error->field, c.field) << error->ToString();
    EXPECT_NE(error->message.find(c.message), std::string::npos) << error->ToString();
    EXPECT_EQ(target.coins, 50000);
    EXPECT_EQ(target.small, 0);
    EXPECT_EQ(target.title, "Core");
    ASSERT_EQ(target.robots.size(), 1u);
    EXPECT_EQ(target.robots[0].name, "Old");
    EXPECT_TRUE(target.templates.empty());
    EXPECT_EQ(target.onLevel.persistentListenerCount(), 0);
  }
}

TEST(JsonRulesTest, BoundsAndFiniteValuesLoad) {
  JsonRuled target;
  // Several numbers sit on a limit: count and ratio on their maximum, levels[0] and price on their
  // minimum. 1e300 goes into a double without bounds, and 3.4e38 is just under the float maximum
  // of about 3.4028e38.
  std::optional<JsonError> error = LoadJsonText(target, R"({
    "name": "n", "count": 10, "ratio": 1, "wide": 1e300, "levels": [1, 7],
    "entries": [{"name": "e", "price": 0}], "at": [3.4e38, -3.4e38, 0]
  })",
                                                "Rules.json");
  ASSERT_FALSE(error) << error->ToString();
  EXPECT_EQ(target.count, 10);
  EXPECT_EQ(target.ratio, 1.f);
  EXPECT_EQ(target.wide, 1e300);
  EXPECT_EQ(target.levels, (std::vector<int>{1, 7}));
  ASSERT_EQ(target.entries.size(), 1u);
  EXPECT_EQ(target.at.x, 3.4e38f);
  // The rules can also be read back from the type record; wide was declared without any.
  EXPECT_TRUE(target.type().FindField("count")->rules().required);
  EXPECT_EQ(target.type().FindField("count")->rules().max, 10.0);
  EXPECT_FALSE(target.type().FindField("wide")->rules().required);
}

TEST(JsonRulesTest, MissingRequiredFieldsAndValuesOutOfBoundsNameTheirPlace) {
  struct Case {
    const char* what;
    const char* text;
    int line;
    const char* field;
    const char* message;
  };
  // Every file but the first two names both required fields and sets "ratio" first.
  const Case cases[] = {
      {"base field missing", "\n{\"count\": 1}", 2, "name", "required field is missing"},
      {"own field missing", "{\"name\": \"n\"}", 1, "count", "required field is missing"},
      {"struct field missing",
       "{\"ratio\": 0, \"name\": \"n\", \"count\": 1,\n \"entries\": [{\"name\": \"a\"},\n  "
       "{\"price\": 3}]}",
       3, "entries[1].name", "required field is missing"},
      {"below the minimum", "{\"ratio\": 0, \"name\": \"n\",\n \"count\": -1}", 2, "count",
       "value -1 is below the minimum 0"},
      {"above the maximum", "{\"ratio\": 0, \"name\": \"n\", \"count\": 11}", 1, "count",
       "value 11 is above the maximum 10"},
      {"fraction above the maximum", "{\"name\": \"n\", \"count\": 1, \"ratio\": 1.5}", 1, "ratio",
       "value 1.5 is above the maximum 1"},
      {"list item below the minimum",
       "{\"ratio\": 0, \"name\": \"n\", \"count\": 1,\n \"levels\": [1,\n 0]}", 3, "levels[1]",
       "value 0 is below the minimum 1"},
      {"struct value below the minimum",
       "{\"ratio\": 0, \"name\": \"n\", \"count\": 1,\n \"entries\": [{\"name\": \"a\", "
       "\"price\": -5}]}",
       2, "entries[0].price", "value -5 is below the minimum 0"},
      {"too large for a float", "{\"name\": \"n\", \"count\": 1,\n \"ratio\": 1e300}", 2, "ratio",
       "value out of range for float"},
      // No double can hold it, so the parser itself refuses it.
      {"too large for a double", "{\"ratio\": 0, \"name\": \"n\", \"count\": 1, \"wide\": -1e400}",
       1, "wide", "number overflow parsing '-1e400'"},
      {"vector component too large",
       "{\"ratio\": 0, \"name\": \"n\", \"count\": 1,\n \"at\": {\"y\": 1e39}}", 2, "at.y",
       "value out of range for float"},
      {"vector item too large",
       "{\"ratio\": 0, \"name\": \"n\", \"count\": 1, \"at\": [0, 0, 1e39]}", 1, "at",
       "value out of range for float"},
      {"too large for an integer", "{\"ratio\": 0, \"name\": \"n\", \"count\": 1e300}", 1, "count",
       "value out of range for int"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh target for each case, unlike the catalogue test, so no case depends on the one
    // before it.
    JsonRuled target;
    // Differs from the empty default, so a list cleared by a failed load would show.
    target.levels = {5};
    std::optional<JsonError> error = LoadJsonText(target, c.text, "Rules.json");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, c.line) << error->ToString();
    EXPECT_EQ(error->field, c.field) << error->ToString();
    EXPECT_NE(error->message.find(c.message), std::string::npos) << error->ToString();
    EXPECT_EQ(target.name, "base");
    EXPECT_EQ(target.count, 3);
    EXPECT_EQ(target.ratio, 0.5f);
    EXPECT_EQ(target.levels, std::vector<int>{5});
    EXPECT_TRUE(target.entries.empty());
    EXPECT_EQ(target.at, Vector3());
  }
}

// A hostile file nests far deeper than any catalogue; it is refused at a fixed depth, with its
// line, before the tree (or the stack that frees it) grows with the input.
TEST_F(JsonAssetTest, DeepNestingIsRefusedWithItsLine) {
  const std::string head = "{\"coins\": 1,\n \"robots\":\n  ";
  // The deepest file allowed (its outer object is the first level) reaches the field's own
  // check, which wants objects inside "robots".
  const int inner = kMaxJsonDepth - 1;
  // The outer object uses one level, which leaves kMaxJsonDepth - 1 for the brackets. At that
  // depth the nesting check passes and the load fails on the type of the robots items instead.
  std::optional<JsonError> error = LoadJsonText(
      target, head + std::string(inner, '[') + std::string(inner, ']') + "}", "Core.json");
  ASSERT_TRUE(error);
  EXPECT_NE(error->message.find("expected an object, got an array"), std::string::npos)
      << error->ToString();

  struct Case {
    const char* what;
    std::string text;
    // Only the start of the path is compared, since the rest depends on how deep the parser got
    // before it stopped.
    const char* fieldStart;
  };
  const int n = 1'000'000;
  std::string objects;
  // These objects are never closed, so the depth check has to fire before the end of the text is
  // reached.
  for (int i = 0; i < 100'000; ++i) objects += "{\"a\":";
  const Case cases[] = {
      {"one level too deep", head + std::string(inner + 1, '[') + std::string(inner + 1, ']') + "}",
       "robots[0][0]"},
      {"a million unclosed arrays", head + std::string(n, '['), "robots[0][0]"},
      {"a million closed arrays", head + std::string(n, '[') + std::string(n, ']') + "}",
       "robots[0][0]"},
      {"nested objects", "{\"coins\": 1,\n \"scores\":\n  " + objects, "scores.a.a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    error = LoadJsonText(target, c.text, "Core.json");
    ASSERT_TRUE(error);
    // rfind with position 0 matches at the start or not at all, so this tests a prefix. The
    // printed text is cut because the field path can be long.
    EXPECT_EQ(error->ToString().rfind("Core.json:3: ", 0), 0u) << error->ToString().substr(0, 80);
    EXPECT_NE(error->message.find("nesting deeper than " + std::to_string(kMaxJsonDepth)),
              std::string::npos)
        << error->message;
    EXPECT_EQ(error->field.rfind(c.fieldStart, 0), 0u) << error->field.substr(0, 40);
    EXPECT_EQ(target.coins, 50000);
    ASSERT_EQ(target.robots.size(), 1u);
  }
}

// Trees built in code have no depth limit; freeing one must not recurse once per level.
TEST(JsonValueTest, DeepTreeFreesWithoutRecursion) {
  using detail::JsonMember;
  using detail::JsonValue;
  // Builds a chain of the given depth, walking down with a pointer to the newest value. Even
  // levels become objects with one member, odd ones arrays, and the last value is a string:
  // build(2) gives an object whose "next" is an array of an empty value and "leaf".
  auto build = [](int depth) {
    JsonValue root;
    JsonValue* at = &root;
    for (int i = 0; i < depth; ++i) {
      if (i % 2) {
        at->kind = JsonValue::Kind::Array;
        // Must come before the next level is appended: growing the vector afterwards could move
        // its items and leave the pointer dangling. It happens at i = 1, 1001, 2001 and so on.
        if (i % 1000 == 1) at->items.emplace_back();  // now and then a leaf beside the next level
        at = &at->items.emplace_back();
      } else {
        at->kind = JsonValue::Kind::Object;
        at = &at->members.emplace_back(JsonMember{"next", 0, {}}).value;
      }
    }
    at->kind = JsonValue::Kind::String;
    at->text = "leaf";
    return root;
  };
  // Freeing this with one nested call per level would take a million stack frames.
  JsonValue tree = build(1'000'000);
  tree = build(10);  // assignment frees the deep tree it replaces
  EXPECT_EQ(tree.kind, JsonValue::Kind::Object);
  ASSERT_EQ(tree.members.size(), 1u);
  EXPECT_EQ(tree.members[0].value.kind, JsonValue::Kind::Array);
  { JsonValue scoped = build(100'000); }  // and so does leaving a scope
}

TEST_F(JsonAssetTest, ErrorTextAndFiles) {
  // The text form is file, line, quoted field and message; with an empty field that part is left
  // out, as the second check shows.
  JsonError e{"Core.json", 12, "robots[2].price", "expected a number, got a string"};
  EXPECT_EQ(e.ToString(), "Core.json:12: field 'robots[2].price': expected a number, got a string");
  EXPECT_EQ((JsonError{"a.json", 1, "", "syntax error"}).ToString(), "a.json:1: syntax error");

  test::TempDir dir;
  std::filesystem::path file =
      dir.Write("Core.json", "{\n  \"coins\": 12,\n  \"currency\": \"Oops\"\n}\n");
  std::optional<JsonError> error = LoadJson(target, file);
  ASSERT_TRUE(error);
  // The file is printed with the path given to LoadJson, and the valid names follow the order of
  // the EnumNames table.
  EXPECT_EQ(error->ToString(), file.string() +
                                   ":3: field 'currency': unknown enum value 'Oops' (expected one "
                                   "of: None, Coins, Diamonds)");
  dir.Write("Core.json", "{\"coins\": 12}");
  EXPECT_FALSE(LoadJson(target, file));
  EXPECT_EQ(target.coins, 12);

  // Nothing could be read, so there is no line to name and the error carries 0.
  error = LoadJson(target, dir / "Missing.json");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 0);
  EXPECT_NE(error->message.find("cannot open"), std::string::npos);

  // Without a resolver, references cannot load.
  JsonAsset::SetRefResolver(nullptr);
  // The fixture's resolver knew this path, so the failure comes from the missing resolver alone.
  // TearDown puts the saved one back.
  error = LoadJsonText(target, R"({"main": "Templates/Car"})", "x.json");
  ASSERT_TRUE(error);
  EXPECT_NE(error->message.find("no resolver"), std::string::npos);
}

}  // namespace
}  // namespace sc
