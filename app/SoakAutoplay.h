#pragma once
// A scripted player for --play soak: for the whole run it goes round the game as a player who
// keeps coming back does, by taps on the real buttons:
//
//   main menu -> Career city -> pause -> home -> Race -> home -> Freeplay city -> home
//             -> Race -> home -> Career city ...
//
// In the city it switches through every shape the pack's pad offers with the shape buttons,
// drives, climbs and fires a while in each, then fights as the robot (CareerAutoplay's robot)
// and leaves through the pause screen. The pack played changes from one city visit
// to the next (bought with coins when it can be). In the race scene it drives (RaceAutoplay's
// driver): every other race to its end and home from the result screen, the others only partly
// and home through the pause screen.
//
// It keeps the books of a soak (app/SoakLedger.h): each minute of game time one line
//   soak: minute M, rss R MB, peak P MB, scene S, objects O (game objects G), persistent N,
//         bodies B, templates T, pools Car 40/12 ... (created/in use) holding H objects
// ("unknown" for the sizes where /proc/self/status cannot be read), and on each scene entry the
// counts compared like with like. Finish writes the verdict lines.
#include <map>
#include <memory>
#include <string>

#include "app/SoakLedger.h"

namespace sc {
class ScriptedInput;
}

namespace sc::app {

class CareerAutoplay;
class RaceAutoplay;

// What is alive now: every object in the object table, the active scene's apart from what
// outlives scenes (per root), the pools' items and the templates loaded from the resources; the
// rigid bodies in the physics world but the pools' items'; the population manager's pools.
SoakCounts CountLiveObjects();

class SoakAutoplay {
 public:
  SoakAutoplay();
  ~SoakAutoplay();
  SoakAutoplay(const SoakAutoplay&) = delete;
  SoakAutoplay& operator=(const SoakAutoplay&) = delete;

  void BeforeFrame(int frame);
  // Writes the verdict (once) and lets go of all input.
  void Finish();

  const SoakLedger& ledger() const { return ledger_; }

 private:
  enum class Leg { Career, Race, Freeplay, RaceAgain };
  bool Ready() const;
  bool Tap(const char* name);
  void Say(const std::string& line) const;
  void LogMinute(int minute);
  void Enter(const std::string& scene);
  bool AnswerPopUp();
  void PlayMenu();
  void PlayCity(int frame);
  void PlayRace(int frame);
  // The driving, climbing and firing of one shape slot, `slotSeconds` into it.
  void Drive(double slotSeconds, int slot);
  void LeaveByPause();
  void NextLeg();

  std::unique_ptr<ScriptedInput> input_;
  int source_ = 0;  // the driving axes
  SoakLedger ledger_;
  Leg leg_ = Leg::Career;
  bool inLeg_ = false;
  double legStart_ = 0;    // unscaled seconds
  double visitStart_ = 0;  // unscaled seconds
  double menuStart_ = 0;
  bool entryPending_ = true;
  bool leaving_ = false;
  bool stuckSaid_ = false;
  int minutesLogged_ = 0;
  int cooldown_ = 0;
  int citySlot_ = -1;  // the shape slot under way this visit
  bool slotTapped_ = false;
  int cityVisits_ = 0;
  int raceVisits_ = 0;
  int packWanted_ = -1;  // the pack this city visit plays; -1 until the pack screen shows
  bool packTried_ = false;
  bool freeplayTried_ = false;
  bool finished_ = false;
  std::unique_ptr<CareerAutoplay> fighter_;
  std::unique_ptr<RaceAutoplay> driver_;
  int loadedListener_ = 0;
  // The counts and census taken when the last scene was activated, and its name.
  SoakCounts built_;
  std::map<std::string, long> builtCensus_;
  std::string builtScene_;
  // Per scene: the census of its last visit (live objects by type and game objects by name).
  std::map<std::string, std::map<std::string, long>> censuses_;
};

}  // namespace sc::app
