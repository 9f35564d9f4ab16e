/*
 * Keeps one process-wide table from activity name to starter, which registration fills and a start
 * request searches and calls.
 */
#include "game/activities/ActivityRegistry.h"

#include <map>
#include <utility>

#include "engine/core/Log.h"

namespace sc {
namespace {

// Built on first use, so a registration made during another unit's static initialisation still
// finds a live map. The transparent std::less<> lets string_view lookups work without building a
// string.
std::map<std::string, ActivityRegistry::Starter, std::less<>>& Starters() {
  static std::map<std::string, ActivityRegistry::Starter, std::less<>> starters;
  return starters;
}

}  // namespace

void ActivityRegistry::Register(std::string name, Starter starter) {
  if (!starter) {
    Starters().erase(name);
    return;
  }
  Starters()[std::move(name)] = std::move(starter);
}

bool ActivityRegistry::Has(std::string_view name) { return Starters().count(name) > 0; }

bool ActivityRegistry::Start(std::string_view name, const ActivityRequest& request) {
  auto it = Starters().find(name);
  if (it == Starters().end()) {
    Log::Error("ActivityRegistry : no activity named '" + std::string(name) + "'");
    return false;
  }
  // A copy: the starter may register or remove activities itself.
  Starter starter = it->second;
  return starter(request);
}

void ActivityRegistry::Clear() { Starters().clear(); }

}  // namespace sc
