#pragma once
// The game's central catalogue (robots, race cars, score values, shared templates), loaded from
// the catalogue file "Core" on first use, and the owner of the saved economy: coins, diamonds,
// packs and walkthrough flags live only in the key-value store and are read afresh every time.
// Everything here runs on the main thread, except that the analytics check completes anywhere.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/activities/CuttingChair.h"
#include "game/core/Action.h"
#include "game/core/BossSchedule.h"
#include "game/customisation/Robot.h"
#include "game/modes/PlayerRaceCar.h"

namespace sc {

class Button;

class Core : public Asset {
  SC_OBJECT(Core, Asset)

  std::vector<Robot> robots;  // position = robot index of the saved part keys
  std::vector<Ref<PlayerRaceCar>> RaceCars;
  Ref<GameObject> sparks;
  int32_t Score_Enemy_Killed = 0;
  int32_t Score_Traffic_Vehicle_Destroyed = 0;
  int32_t Score_Building_Destroyed = 0;
  int32_t Score_Prop_Destroyed = 0;
  Ref<CuttingChair> cuttingChair;
  // The Career's bosses in scheduling order, and the coins that buy the Freeplay mode.
  std::vector<BossSchedule> bosses;
  int32_t FreeplayCost = 10000;
  // The price of each transformation pack, index = pack; the price also names its currency on
  // the pack screen (above 1000 coins, 11 to 1000 diamonds, 10 or less not for sale).
  std::vector<int32_t> PackPrices;

  static void Reflect(Reflector<Core>& r);

  // The catalogue, loaded on first use (null, with an error logged, when the file is missing
  // or bad; the next call tries again).
  static Core* Inst();

  // Writers store the value as given (spending code checks the balance itself) and then
  // refresh the information bar when one exists.
  static int Coins();
  static void Coins(int value);
  static int Diamonds();
  static void Diamonds(int value);
  // Adds a paid purchase (or a reward) to both balances and commits the store before
  // returning, so a process killed straight afterwards keeps both amounts or neither. The sums
  // stop at the largest balance a save can hold instead of wrapping round to a debt; negative
  // amounts are ignored (spending checks the balance itself and writes Coins/Diamonds).
  static void Credit(int coins, int diamonds);

  static int CurrentPack();
  static void CurrentPack(int pack);
  // Pack 0 is owned on a fresh installation; a pack is owned exactly when its key holds 1.
  static bool isPackUnlocked(int index);
  static void UnlockPack(int index);

  // True exactly when the stored value is 1.
  static bool AssemblyWalkthrough();
  static void AssemblyWalkthrough(bool done);
  static bool UpgradeWalkthrough();
  static void UpgradeWalkthrough(bool done);

  // Instantiates the controller template "Player/Controllers/<current pack>" into the active
  // scene and makes it PlayerController::Inst. A missing template logs an error and creates
  // nothing.
  static void LoadController();

  // Waiting routines, to be started on a behaviour (or awaited inside another routine).
  // Waits `seconds` of game time (frozen at time scale 0), then runs callback if set.
  static Routine WaitForTime(float seconds, Action callback = {});
  // Checks `until` when started and then once per frame; once true, runs callback if set.
  static Routine WaitForCondition(std::function<bool()> until, Action callback = {});
  // Ends on the first click of `button` after the start and removes exactly its own
  // listener; ends at once for a null button and as soon as the button is destroyed.
  static Routine WaitForClick(Button* button);

  // Start-up hook: run once per application run before the first scene loads (after
  // MainThreadQueue::Init). Queues the job that loads the catalogue and starts the analytics
  // dependency check; nothing waits for the check.
  static void StartUp();
  // Whether the analytics service reported its dependencies available (any thread).
  static bool app();
  // Back to "no handle yet" (tests).
  static void ResetAppForTests();
};

}  // namespace sc
