#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/JsonAsset.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sc {
namespace json_test {

enum class Currency { None = 0, Coins = 1, Diamonds = 2 };

class JsonTemplate : public Object {
  SC_OBJECT(JsonTemplate, Object)
  int hits = 0;
  void Hit(int n) { hits += n; }
  static void Reflect(Reflector<JsonTemplate>& r) { r.Method("Hit", &JsonTemplate::Hit); }
};
class JsonSound : public Object {
  SC_OBJECT(JsonSound, Object)
};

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

class JsonCatalogue : public JsonCatalogueBase {
  SC_OBJECT(JsonCatalogue, JsonCatalogueBase)
  int coins = 50000;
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

}  // namespace json_test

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
  void SetUp() override {
    saved = JsonAsset::refResolver();
    car.name("car");
    JsonAsset::SetRefResolver([this](std::string_view path, const TypeInfo& expected) -> Object* {
      if (path == "Templates/Car") return &car;
      if (path == "Sounds/Horn") return &horn;
      return nullptr;
    });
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

  target.onLevel.Invoke(10);
  EXPECT_EQ(car.hits, 14);

  // Fields a file leaves out keep their values.
  ASSERT_FALSE(LoadJsonText(target, R"({"coins": 7})", "Core.json"));
  EXPECT_EQ(target.coins, 7);
  EXPECT_EQ(target.title, "Ads");
}

TEST_F(JsonAssetTest, ErrorsNameFileLineAndFieldAndLeaveTheTargetUnchanged) {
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
      {"not an object", "\n[1, 2]", 2, "", "expected an object"},
  };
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

TEST_F(JsonAssetTest, ErrorTextAndFiles) {
  JsonError e{"Core.json", 12, "robots[2].price", "expected a number, got a string"};
  EXPECT_EQ(e.ToString(), "Core.json:12: field 'robots[2].price': expected a number, got a string");
  EXPECT_EQ((JsonError{"a.json", 1, "", "syntax error"}).ToString(), "a.json:1: syntax error");

  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::filesystem::path file = dir / "sc_json_asset_test.json";
  {
    std::ofstream out(file);
    out << "{\n  \"coins\": 12,\n  \"currency\": \"Oops\"\n}\n";
  }
  std::optional<JsonError> error = LoadJson(target, file);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ToString(), file.string() +
                                   ":3: field 'currency': unknown enum value 'Oops' (expected one "
                                   "of: None, Coins, Diamonds)");
  {
    std::ofstream out(file);
    out << "{\"coins\": 12}";
  }
  EXPECT_FALSE(LoadJson(target, file));
  EXPECT_EQ(target.coins, 12);
  std::filesystem::remove(file);

  error = LoadJson(target, dir / "sc_json_asset_test_missing.json");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 0);
  EXPECT_NE(error->message.find("cannot open"), std::string::npos);

  // Without a resolver, references cannot load.
  JsonAsset::SetRefResolver(nullptr);
  error = LoadJsonText(target, R"({"main": "Templates/Car"})", "x.json");
  ASSERT_TRUE(error);
  EXPECT_NE(error->message.find("no resolver"), std::string::npos);
}

}  // namespace
}  // namespace sc
