/*
 * Turns the saved part choices into combat values, meshes and purchases. WornRobot and PartLevel
 * first bring the saved numbers into the catalogue's range, and the fitting and upgrade code
 * builds on them. Fitted gathers the numbers that ApplyFitted writes to a robot, while
 * WearFittedParts swaps the visible meshes. BuyPart and UpgradePart check everything that can
 * refuse, then charge, write the new state and commit, in that order.
 */
#include "game/customisation/RobotFit.h"

#include "engine/assets/Model.h"
#include "engine/core/GameObject.h"
#include "engine/core/Message.h"
#include "engine/core/Transform.h"
#include "engine/packages/character/Health.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/KeyValueStore.h"
#include "game/core/Core.h"
#include "game/shapes/PlayerRobot.h"

namespace sc {

namespace {

using Type = Robot::Part::Type;
constexpr Type kTypes[] = {Type::Head, Type::Torso, Type::Arms, Type::Legs};

// Null for an index outside the catalogue as well as for a robot without a part of this type, so
// callers need a single check.
const Robot::Part* PartOf(const std::vector<Robot>& robots, Type type, int robot) {
  if (robot < 0 || robot >= static_cast<int>(robots.size())) return nullptr;
  return robots[static_cast<size_t>(robot)].Find(type);
}

const char* CurrencyName(Currency c) { return c == Currency::Diamonds ? "diamonds" : "coins"; }

// Takes `price` in `currency` from the balance; false with the reason when it cannot.
bool Charge(int price, Currency currency, std::string* why) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  // Free prices are settled before the video check, so a video price of 0 passes as free.
  if (currency == Currency::None || price <= 0) return true;
  if (currency == Currency::Video) return fail("this one is paid with videos");
  const int balance = currency == Currency::Coins ? Core::Coins() : Core::Diamonds();
  // Refusal comes before any balance is written. A price of 500 with 300 held returns false and
  // leaves the 300 alone.
  if (balance < price)
    return fail("not enough " + std::string(CurrencyName(currency)) + ": " + std::to_string(price) +
                " needed, " + std::to_string(balance) + " held");
  if (currency == Currency::Coins)
    Core::Coins(balance - price);
  else
    Core::Diamonds(balance - price);
  return true;
}

Transform* FindDeep(Transform* t, std::string_view name) {
  if (!t) return nullptr;
  // The starting node itself can match; below it the search goes depth first and the first match
  // wins.
  if (t->gameObject()->name() == name) return t;
  for (Transform* c : t->children())
    if (Transform* found = FindDeep(c, name)) return found;
  return nullptr;
}

}  // namespace

int WornRobot(const std::vector<Robot>& robots, Type type) {
  const int r = Robot::Part::getCurrent(type);
  // The fallback to 0 also covers a robot that exists but lacks this type. Robot 0 itself is not
  // checked, so callers still handle a missing part.
  return PartOf(robots, type, r) ? r : 0;
}

int PartLevel(const Robot::Part& part, Type type, int robot) {
  const int levels = static_cast<int>(part.upgrades.size());
  const int u = Robot::Part::getUpgradeIndex(type, robot);
  // An empty ladder also gives 0, which is no valid index there; Fitted tests for empty upgrades
  // before indexing. With 3 levels, a saved 7 becomes 2 and a saved -2 becomes 0.
  if (levels == 0 || u < 0) return 0;
  return u >= levels ? levels - 1 : u;
}

FittedValues Fitted(const std::vector<Robot>& robots) {
  FittedValues v;
  for (Type type : kTypes) {
    const int r = WornRobot(robots, type);
    const Robot::Part* part = PartOf(robots, type, r);
    if (!part || part->upgrades.empty()) continue;
    const std::vector<float>& x =
        part->upgrades[static_cast<size_t>(PartLevel(*part, type, r))].values;
    if (x.empty()) continue;
    switch (type) {
      case Type::Head:
        v.laserDamage = x[0];
        // Values {50, 1.5, 100, 8} give damage 50, width 1.5, energy 100 and recharge 8. With only
        // three values the third is not read.
        if (x.size() >= 2) v.laserWidth = x[1];
        // The energy numbers are the last two; a shorter array has none.
        if (x.size() >= 4) {
          v.laserEnergy = x[x.size() - 2];
          v.laserRecharge = x[x.size() - 1];
        }
        break;
      case Type::Torso:
        v.health = x[0];
        break;
      case Type::Arms:
        v.gunDamage = x[0];
        break;
      case Type::Legs:
        v.stamina = x[0];
        break;
    }
  }
  return v;
}

void ApplyFitted(PlayerRobot& robot, const FittedValues& v) {
  if (Laser* laser = robot.laser.get()) {
    // Zero stands for "no number given", so the laser keeps its own damage. The width has a usable
    // default of 1 and is applied without such a test.
    if (v.laserDamage > 0.f) laser->damage = v.laserDamage;
    laser->transform()->localScale(Vector3{v.laserWidth, v.laserWidth, 1.f});
    if (v.laserEnergy > 0.f) {
      laser->energy_max = v.laserEnergy;
      // The current amount is set along with the maximum so that the robot starts full; health and
      // stamina below do the same.
      laser->energy_current = v.laserEnergy;
    }
    if (v.laserRecharge > 0.f) laser->rechargespeed = v.laserRecharge;
  }
  for (ArmGun* gun : {robot.LeftGun.get(), robot.RightGun.get()})
    if (gun && gun->launcher && v.gunDamage > 0.f) gun->launcher->damage = v.gunDamage;
  if (v.health > 0.f)
    if (auto* health = robot.GetComponent<Health>()) {
      // Adding 0.5 before the cast rounds to the nearest whole number: 120.6 becomes 121, where a
      // bare cast would give 120.
      health->maxHealth = static_cast<int>(v.health + 0.5f);
      health->currentHealth = v.health;
    }
  if (v.stamina > 0.f && robot.cont) {
    robot.cont->maxStamina = v.stamina;
    robot.cont->currentStamina = v.stamina;
  }
}

bool WearPart(Transform* modelRoot, Type type, int robot) {
  // The same name, for example "Mesh.Arms", is looked up in the scene and in the robot's model, so
  // both must follow this naming.
  const std::string node = std::string("Mesh.") + detail::EnumToName(type);
  Transform* target = FindDeep(modelRoot, node);
  if (!target) return false;
  ModelPtr model = Models::Load("Models/robot_" + std::to_string(robot));
  if (!model) return false;
  const int n = model->FindNode(node);
  if (n < 0 || model->nodes[static_cast<size_t>(n)].mesh < 0) return false;
  const ModelMesh& mesh =
      model->meshes[static_cast<size_t>(model->nodes[static_cast<size_t>(n)].mesh)];
  std::vector<MaterialPtr> materials;
  // A negative index becomes a null entry instead of being skipped, which keeps the later
  // materials in their slots.
  for (int m : mesh.materials)
    materials.push_back(m >= 0 ? model->materials[static_cast<size_t>(m)] : nullptr);
  // Nothing on the target is written before this point, so every false return leaves the part as
  // it was.
  if (auto* skinned = target->GetComponent<SkinnedMeshRenderer>()) {
    skinned->sharedMesh = mesh.mesh;
    skinned->sharedMaterials = std::move(materials);
    return true;
  }
  return false;
}

int WearFittedParts(Transform* modelRoot, const std::vector<Robot>& robots) {
  int dressed = 0;
  for (Type type : kTypes)
    if (WearPart(modelRoot, type, WornRobot(robots, type))) ++dressed;
  return dressed;
}

const Robot::Part::Upgrade* NextLevel(const std::vector<Robot>& robots, Type type, int robot) {
  const Robot::Part* part = PartOf(robots, type, robot);
  if (!part) return nullptr;
  // With 4 levels, a part at level 3 gives next = 4 and so null. An empty ladder gives next = 1
  // and null too. The returned pointer points into `robots` and holds only while that catalogue is
  // unchanged.
  const size_t next = static_cast<size_t>(PartLevel(*part, type, robot)) + 1;
  return next < part->upgrades.size() ? &part->upgrades[next] : nullptr;
}

bool BuyPart(Type type, int robot, std::string* why) {
  const Core* core = Core::Inst();
  const Robot::Part* part = core ? PartOf(core->robots, type, robot) : nullptr;
  if (!part) {
    if (why) *why = "no such part";
    return false;
  }
  if (Robot::Part::isUnlocked(type, robot)) {
    if (why) *why = "already owned";
    return false;
  }
  // Charging is the last step that can refuse, so money is taken only when the unlock follows. The
  // single commit comes after both writes.
  if (!Charge(part->price, part->currency, why)) return false;
  Robot::Part::Unlocked(type, robot);
  KeyValueStore::Current().Commit();
  return true;
}

bool UpgradePart(Type type, int robot, std::string* why) {
  const Core* core = Core::Inst();
  const Robot::Part* part = core ? PartOf(core->robots, type, robot) : nullptr;
  if (!part || !Robot::Part::isUnlocked(type, robot)) {
    if (why) *why = part ? "buy the part first" : "no such part";
    return false;
  }
  const Robot::Part::Upgrade* next = NextLevel(core->robots, type, robot);
  if (!next) {
    if (why) *why = "already at the last level";
    return false;
  }
  if (!Charge(next->price, next->currency, why)) return false;
  // Counts from the clamped level, the same base NextLevel used for the price, so the level saved
  // is the one just paid for.
  Robot::Part::setUpgradeIndex(type, robot, PartLevel(*part, type, robot) + 1);
  KeyValueStore::Current().Commit();
  return true;
}

}  // namespace sc
