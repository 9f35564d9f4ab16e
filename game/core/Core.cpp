/*
 * Holds the one loaded catalogue object and maps the key-value store to the saved balances, packs
 * and flags. The accessors cache nothing, so each read goes back to the store, and a balance write
 * also drives the earning sound, the information bar and the saved indicator. StartUp queues the
 * catalogue load and the analytics check as one main-thread job, while Inst loads on demand if
 * something asks earlier. The waiting routines keep their state in their own coroutine frames.
 */
#include "game/core/Core.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/services/Analytics.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/core/AudioManager.h"
#include "game/core/EffectTemplates.h"
#include "game/core/MainThreadQueue.h"
#include "game/core/SavedKeys.h"
#include "game/modes/RaceCars.h"
#include "game/shapes/PlayerController.h"
#include "game/ui/InfoBar.h"
#include "game/ui/SavedIndicator.h"

namespace sc {

namespace {

KeyValueStore& Store() { return KeyValueStore::Current(); }

Ref<Core>& Loaded() {
  static Ref<Core> inst;
  return inst;
}

// Written by the analytics service's completion thread; read by anyone.
std::atomic<bool> g_app{false};

void RefreshInfoBar() {
  if (InfoBar* bar = InfoBar::Inst()) bar->UpdateValues();
}

bool ReadFlag(std::string_view key) { return Store().GetInt(key, 0) == 1; }
void WriteFlag(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

}  // namespace

void Core::Reflect(Reflector<Core>& r) {
  // The saved part keys index robots, so a catalogue without them cannot stand in for one.
  r.Field("robots", &Core::robots)
      .Required()
      .Field("RaceCars", &Core::RaceCars)
      .Field("sparks", &Core::sparks)
      .Field("Score_Enemy_Killed", &Core::Score_Enemy_Killed)
      .Min(0)
      .Field("Score_Traffic_Vehicle_Destroyed", &Core::Score_Traffic_Vehicle_Destroyed)
      .Min(0)
      .Field("Score_Building_Destroyed", &Core::Score_Building_Destroyed)
      .Min(0)
      .Field("Score_Prop_Destroyed", &Core::Score_Prop_Destroyed)
      .Min(0)
      .Field("cuttingChair", &Core::cuttingChair)
      .Field("bosses", &Core::bosses)
      .Field("FreeplayCost", &Core::FreeplayCost)
      .Min(0)
      .Field("PackPrices", &Core::PackPrices)
      .Min(0);
}

Core* Core::Inst() {
  Ref<Core>& inst = Loaded();
  if (!inst) {
    // Registration has to come before the load, which resolves those paths. It runs again on each
    // retry after a failed load.
    EffectTemplates::Register();  // the catalogue names them by path
    RaceCars::RegisterTemplates();
    inst = Resources::Load<Core>("Core");
  }
  return inst.get();
}

int Core::Coins() { return Store().GetInt(SavedKeys::CoinsEarned, SavedKeys::kCoinsDefault); }
void Core::Coins(int value) {
  // Compared before the write: afterwards Coins() would return the new value and the sound would
  // never play. Spending, or storing the same balance, stays silent.
  if (value > Coins()) AudioManager::Earned(false);
  Store().SetInt(SavedKeys::CoinsEarned, value);
  RefreshInfoBar();
  SavedIndicator::Notify();
}

int Core::Diamonds() {
  return Store().GetInt(SavedKeys::DiamondsEarned, SavedKeys::kDiamondsDefault);
}
void Core::Diamonds(int value) {
  if (value > Diamonds()) AudioManager::Earned(true);
  Store().SetInt(SavedKeys::DiamondsEarned, value);
  RefreshInfoBar();
  SavedIndicator::Notify();
}

void Core::Credit(int coins, int diamonds) {
  auto add = [](int balance, int amount) {
    if (amount <= 0) return balance;
    // Summed in 64 bits so the clamp sees the true total: 2147483000 + 1000 gives 2147484000,
    // stored as 2147483647.
    const int64_t sum = int64_t{balance} + amount;
    return static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
  };
  if (coins > 0) Coins(add(Coins(), coins));
  if (diamonds > 0) Diamonds(add(Diamonds(), diamonds));
  // One commit after both writes; committing between them could save the coins without the
  // diamonds.
  Store().Commit();
}

int Core::CurrentPack() { return Store().GetInt(SavedKeys::Current_Pack, 0); }
void Core::CurrentPack(int pack) { Store().SetInt(SavedKeys::Current_Pack, pack); }

bool Core::isPackUnlocked(int index) {
  // A key never written falls back to the pack's own default, so a pack can be owned without
  // UnlockPack having run.
  return Store().GetInt(SavedKeys::Pack(index), SavedKeys::PackDefault(index)) == 1;
}
void Core::UnlockPack(int index) { Store().SetInt(SavedKeys::Pack(index), 1); }

bool Core::AssemblyWalkthrough() { return ReadFlag(SavedKeys::AssemblyWalkthrough); }
void Core::AssemblyWalkthrough(bool done) { WriteFlag(SavedKeys::AssemblyWalkthrough, done); }
bool Core::UpgradeWalkthrough() { return ReadFlag(SavedKeys::UpgradeWalkthrough); }
void Core::UpgradeWalkthrough(bool done) { WriteFlag(SavedKeys::UpgradeWalkthrough, done); }

void Core::LoadController() {
  std::string path = "Player/Controllers/" + std::to_string(CurrentPack());
  GameObject* original = Resources::Load<GameObject>(path);
  if (!original) return;  // Resources has logged the unknown path
  // Checked on the template, before instantiating, so a bad one leaves no stray object in the
  // scene and the current controller stays in place.
  if (!original->GetComponent<PlayerController>()) {
    Log::Error("Core : template '" + path + "' has no PlayerController");
    return;
  }
  GameObject* copy = Instantiate(original);
  if (PlayerController* controller = copy ? copy->GetComponent<PlayerController>() : nullptr)
    PlayerController::Inst(controller);
}

// The arguments are taken by value so the coroutine frame owns them; references could dangle once
// the caller has returned and the wait goes on.
Routine Core::WaitForTime(float seconds, Action callback) {
  co_await WaitForSeconds{seconds};
  if (callback) callback();
}

Routine Core::WaitForCondition(std::function<bool()> until, Action callback) {
  co_await WaitUntil{std::move(until)};
  if (callback) callback();
}

namespace {

// Lives in the routine's frame, so the listener goes with the routine however it ends
// (clicked, stopped, or its owner destroyed).
class ClickWait {
 public:
  explicit ClickWait(Button* button) : button_(button), clicked_(std::make_shared<bool>(false)) {
    // The listener captures the shared flag instead of this, so a call arriving after the wait has
    // ended still writes to live memory.
    id_ = button->onClick.AddListener([clicked = clicked_] { *clicked = true; });
  }
  ~ClickWait() {
    if (Button* b = button_.get()) b->onClick.RemoveListener(id_);
  }
  ClickWait(const ClickWait&) = delete;
  ClickWait& operator=(const ClickWait&) = delete;

  // A destroyed button empties the reference and counts as done, since no click can follow.
  bool done() const { return *clicked_ || !button_; }

 private:
  Ref<Button> button_;
  std::shared_ptr<bool> clicked_;  // shared with the listener, which the event may keep
  int id_ = 0;
};

}  // namespace

Routine Core::WaitForClick(Button* button) {
  // The ClickWait constructor dereferences the button, so null has to leave first.
  if (!button) co_return;
  ClickWait wait(button);
  // The predicate only runs while this frame (and so `wait`) is alive.
  co_await WaitUntil{[&wait] { return wait.done(); }};
}

void Core::StartUp() {
  MainThreadQueue::AddJob([] {
    // Called for its loading side effect; the result is dropped, so a failed load does not hold
    // back the analytics check.
    Inst();
    Analytics::Current().CheckAndFixDependenciesAsync([](bool available) {
      // On the service's thread: only the log and the handle are touched here.
      const int status = available ? 0 : 1;  // the service's "available" status is 0
      if (status != 0) {
        Log::Error("Core : Could not resolve all analytics dependencies: " +
                   std::to_string(status));
        return;
      }
      // Reached only on success; after a failed check app() goes on returning false.
      g_app.store(true);
    });
  });
}

bool Core::app() { return g_app.load(); }
void Core::ResetAppForTests() { g_app.store(false); }

}  // namespace sc
