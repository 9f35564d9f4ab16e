/*
 * Keeps the population around the spawn centre topped up from one pool per pack, and logs what the
 * traffic did. Start builds and fills the pools, FixedUpdate counts the items that are out and
 * ticks the packs until one spawns, and OnDestroy writes the logs before it disposes of the pools.
 * A pack without a pool never spawns, so Init has to come before Tick.
 */
#include "game/population/AIController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/population/AIItem.h"
#include "game/population/AIVehicle.h"
#include "game/population/CreateAI.h"

namespace sc {
namespace {

Ref<AIController>& InstRef() {
  static Ref<AIController> inst;
  return inst;
}

std::string PackName(ShapeID shape) { return "the " + ToString(shape) + " pack"; }

}  // namespace

// ---- AIPack ----

void AIPack::Reflect(Reflector<AIPack>& r) {
  r.Field("shape", &AIPack::shape)
      .Field("max", &AIPack::max)
      .Min(0)
      .Field("resources", &AIPack::resources)
      .Field("ClearDistance", &AIPack::ClearDistance)
      .Field("spawnTime", &AIPack::spawnTime)
      .Field("timer", &AIPack::timer);
}

namespace {

// A copy of one of the live templates, chosen uniformly; null when none is left.
AIItem* CreateFrom(const std::vector<Ref<AIItem>>& resources, float clearDistance) {
  int live = 0;
  for (const Ref<AIItem>& r : resources) live += r ? 1 : 0;
  if (live == 0) return nullptr;
  // The draw counts live templates only. With three live ones and pick = 1, the first is passed
  // over while pick drops to 0, and the second is spawned. A dead entry is skipped before pick is
  // decremented, so it does not use up a turn.
  int pick = Random::Range(0, live);
  for (const Ref<AIItem>& r : resources) {
    if (!r || pick-- > 0) continue;
    AIItem* a = r->Spawn();
    if (a) a->clearDistance = clearDistance;
    return a;
  }
  return nullptr;
}

}  // namespace

void AIPack::Init() {
  // Stays true only if no template is alive, which includes an empty list. One live template is
  // enough for the pack to work.
  broken_ = true;
  for (const Ref<AIItem>& r : resources) broken_ = broken_ && !r;
  if (broken_) {
    Log::Error("AIController : " + PackName(shape) + " has no item template; it spawns nothing");
    return;
  }
  // The actions hold copies, not the pack: the manager's list of packs may move.
  pool = std::make_shared<AIPool>(
      [templates = resources, d = ClearDistance] { return CreateFrom(templates, d); },
      [](AIItem* item) {
        // State and position are set before activation, so code that runs on enabling already sees
        // the restored item in its new place. onSpawn comes last, once the item is active.
        item->Restore();
        item->Relocate();
        item->gameObject()->SetActive(true);
        item->onSpawn();
      },
      [](AIItem* item) { item->gameObject()->SetActive(false); },
      [](AIItem* item) {
        item->gameObject()->SetActive(false);
        item->_Destroy();
      },
      max);
  pool->Warm(max);
  timer = spawnTime;
}

// Returns true only when an item was spawned. The timer also runs down while the pack is full or
// its shape is not wanted, so an overdue pack spawns at the first tick that allows it: one that
// has reached -3 s need not wait another spawnTime. The timer is set back only when a spawn is
// attempted.
bool AIPack::Tick() {
  timer -= Time::deltaTime();
  if (broken_ || !pool || pool->countActive() >= max) return false;
  CreateAI* centre = CreateAI::Inst();
  if (!centre || !InSet(shape, centre->shapes) || !(timer < 0.f)) return false;
  timer = spawnTime;
  if (pool->Get()) return true;
  // Every template is gone: say so once and stop asking.
  broken_ = true;
  Log::Error("AIController : " + PackName(shape) + " lost its item templates; it spawns nothing");
  return false;
}

void AIPack::CleanUp() {
  if (pool) pool->Dispose();
}

// ---- AIController ----

AIController::AIController() { UseHooks(kFixedUpdate); }

AIController* AIController::Inst() { return InstRef().get(); }

AIPack* AIController::Pack(ShapeID shape) {
  // The first pack with the shape wins. The pointer leads into the vector, so it must not be kept
  // across a change to the list.
  for (AIPack& p : packs)
    if (p.shape == shape) return &p;
  return nullptr;
}

void AIController::Awake() {
  InstRef() = this;
  // The retired records are shared by all vehicles and LogTraffic counts them, so they are cleared
  // here to keep an earlier manager's cars out of this one's summary.
  AIVehicle::ForgetRetired();
}

void AIController::Start() {
  for (AIPack& p : packs) p.Init();
}

void AIController::FixedUpdate() {
  // Counted before the early return below, so the numbers stay current while spawning is off.
  // Packs of the same shape add up; shapes other than these three are left out.
  stats.carsOut = stats.pedestriansOut = stats.enemiesOut = 0;
  for (const AIPack& p : packs) {
    const int out = p.pool ? p.pool->countActive() : 0;
    if (p.shape == ShapeID::Car) stats.carsOut += out;
    if (p.shape == ShapeID::Robot) stats.pedestriansOut += out;
    if (p.shape == ShapeID::Transformable) stats.enemiesOut += out;
  }
  if (!CreateAI::Inst() || !active) return;
  // The return after a spawn leaves the later packs unticked, so their timers stand still for that
  // step.
  for (size_t i = 0; i < packs.size(); ++i) {
    if (packs[i].Tick()) {
      ++stats.spawns;
      return;
    }
  }
}

void AIController::LogTraffic() const {
  // One line for the whole traffic, one naming every car (serial: junctions taken / times it
  // stood still over 10 s), and one per car standing still right now.
  int cars = 0, moving = 0, standing = 0;
  float longest = 0.f;
  std::string perCar;
  // Retired cars are known only by their records, so these are joined with the records of the
  // existing cars and sorted by serial. A car with serial 7, 12 junctions and 2 stand-stills
  // prints as 7:12/2.
  std::vector<AIVehicle::Record> records = AIVehicle::retired();
  for (const AIVehicle* car : AIVehicle::all()) records.push_back(car->record());
  std::sort(
      records.begin(), records.end(),
      [](const AIVehicle::Record& x, const AIVehicle::Record& y) { return x.serial < y.serial; });
  for (const AIVehicle::Record& r : records) {
    ++cars;
    moving += r.junctions > 0 ? 1 : 0;
    longest = std::max(longest, r.longestStill);
    perCar += " " + std::to_string(r.serial) + ":" + std::to_string(r.junctions) + "/" +
              std::to_string(r.standStills);
  }
  for (const AIVehicle* car : AIVehicle::all()) {
    if (car->isOut() && car->stillTime() > 10.f) {
      ++standing;
      Log::Info("Traffic : still standing at the end after " +
                std::to_string(static_cast<int>(car->stillTime())) + " s, " + car->StillReason());
    }
  }
  Log::Info("Traffic : " + std::to_string(moving) + " of " + std::to_string(cars) +
            " cars took junctions, " + std::to_string(stats.junctionsPassed) + " in all; " +
            std::to_string(stats.stuckCars) + " stand-stills over 10 s, the longest " +
            std::to_string(static_cast<int>(longest)) + " s; " + std::to_string(standing) +
            " cars standing at the end");
  if (cars > 0) Log::Info("Traffic per car (junctions/stand-stills):" + perCar);
}

void AIController::OnDestroy() {
  // The traffic log reads the existing vehicles, so it is written before CleanUp disposes of the
  // pools and their items.
  LogTraffic();
  Log::Info("Population : " + std::to_string(stats.carsOut) + " traffic cars, " +
            std::to_string(stats.pedestriansOut) + " pedestrians, " +
            std::to_string(stats.enemiesOut) + " enemies out; " +
            std::to_string(stats.junctionsPassed) + " junctions passed, " +
            std::to_string(stats.stuckCars) + " cars stood still over 10 s, " +
            std::to_string(stats.spawns) + " spawns in " +
            std::to_string(static_cast<int>(Time::timeSinceLevelLoad())) + " s");
  for (AIPack& p : packs) p.CleanUp();
}

}  // namespace sc
