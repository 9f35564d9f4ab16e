// Fuzzes the catalogue loader with the game's own catalogue types (Core and Ads): any text at
// all must give either a loaded asset or one error that names the file, a line inside the text
// and what is wrong, and an error must leave the asset exactly as it was. Start it from the
// real files (content/catalogue) as the corpus.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "engine/core/JsonAsset.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "game/ads/Ads.h"
#include "game/core/Core.h"

namespace {

using namespace sc;

void Fail(const std::string& problem) {
  std::fprintf(stderr, "catalogue loader: %s\n", problem.c_str());
  std::abort();
}

// Every reference in the text resolves to a stand-in of the type the field expects, so the
// loader goes on past the references to the fields after them.
Object* StandIn(std::string_view path, const TypeInfo& expected) {
  static std::map<std::string, std::unique_ptr<Object>> made;
  if (path.empty() || !expected.CanCreate()) return nullptr;
  auto& slot = made[expected.name()];
  if (!slot) slot = expected.Create();
  return slot.get();
}

// What an error must leave unchanged, in a form that compares.
std::string Fingerprint(const Core& c) {
  std::string out =
      std::to_string(c.robots.size()) + "/" + std::to_string(c.RaceCars.size()) + "/" +
      std::to_string(c.bosses.size()) + "/" + std::to_string(c.Score_Enemy_Killed) + "/" +
      std::to_string(c.Score_Traffic_Vehicle_Destroyed) + "/" +
      std::to_string(c.Score_Building_Destroyed) + "/" + std::to_string(c.Score_Prop_Destroyed);
  for (const BossSchedule& b : c.bosses)
    out += "/" + b.name + ":" + std::to_string(b.SpawnAfterLevel);
  return out;
}

void CheckError(const JsonError& error, std::string_view text, const char* file) {
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (error.file != file) Fail("the error names " + error.file + ", not " + file);
  if (error.line < 1 || error.line > lines)
    Fail("line " + std::to_string(error.line) + " of a text of " + std::to_string(lines));
  if (error.message.empty()) Fail("an error without a message");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sc::Log::echo(false);
  sc::JsonAsset::SetRefResolver(&StandIn);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The text is loaded over an asset that already holds values, as a second load would be.
  Core core;
  core.Score_Enemy_Killed = 7;
  core.bosses.push_back(BossSchedule{});
  core.bosses.back().name = "Before";
  const std::string before = Fingerprint(core);
  if (auto error = LoadJsonText(core, text, "Core.json")) {
    CheckError(*error, text, "Core.json");
    if (Fingerprint(core) != before) Fail("a failed load changed the asset: " + error->ToString());
  }
  Ads ads;
  if (auto error = LoadJsonText(ads, text, "Ads.json")) CheckError(*error, text, "Ads.json");
  return 0;
}
