/*
 * Plays the game's pop-ups, shop and pause screen from a script, one step at a time. The
 * constructor fills a list of steps, each an action and a check of the state it should lead to,
 * and BeforeFrame works through that list: it pauses, acts once, then polls the check on later
 * frames until it holds or time runs out. Each step starts from the screen, balance and unlocks
 * the one before it left, so the order of the list is part of the script. The first failure ends
 * the walk, and Finish logs how far it got.
 */
#include "app/PopUpAutoplay.h"

#include <memory>

#include "app/AutoplaySupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Platform.h"
#include "engine/services/ads/TestAdvertScreen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "game/ads/Ads.h"
#include "game/core/Core.h"
#include "game/core/Loading.h"
#include "game/core/Menu.h"
#include "game/core/SavedKeys.h"
#include "game/customisation/PlayerAssembly.h"
#include "game/customisation/Robot.h"
#include "game/ui/LockedByVideo.h"
#include "game/ui/PackSelection.h"
#include "game/ui/Panel.h"
#include "game/ui/PopUp.h"
#include "game/ui/RateUs.h"

namespace sc::app {
namespace {

// Frames a step may take to reach its state (adverts and loading screens do not count).
constexpr int kStepTimeout = 240;
// Frames between a state being reached and the next tap, as a person glances at it.
constexpr int kGlance = 20;

using PanelID = Panel::ID;
using PopUpID = PopUp::ID;
using Type = Robot::Part::Type;

// Being the active panel is not enough: its object must also be active in the hierarchy. With no
// active panel the answer is false for each id.
bool PanelIs(PanelID id) {
  Panel* p = Panel::active();
  return p && p->id() == id && p->gameObject()->activeInHierarchy();
}

bool PopUpIs(PopUpID id) {
  PopUp* p = PopUp::active();
  return p && p->id() == id && p->gameObject()->activeInHierarchy();
}

// The message pop-up with this title.
bool MessageSays(const std::string& title) {
  PopUp* p = PopUp::active();
  // PopUpIs goes first because it is false when there is no active pop-up, which keeps p->Title
  // from being read through a null p.
  return PopUpIs(PopUpID::Message) && p->Title && p->Title->text() == title;
}

// Describes the screen for error lines. Unlike PanelIs and PopUpIs it does not ask whether the
// objects are active in the hierarchy, so it can still name a panel that failed a check for being
// hidden.
std::string Shown() {
  std::string text = "scene " + SceneManager::GetActiveScene().name() + ", panel ";
  Panel* p = Panel::active();
  text += p ? detail::EnumToName(p->id()) : "none";
  if (PopUp* pop = PopUp::active()) {
    text += std::string(", pop-up ") + detail::EnumToName(pop->id());
    if (pop->Title) text += " '" + pop->Title->text() + "'";
  }
  return text;
}

std::string Balance() {
  return std::to_string(Core::Coins()) + " coins, " + std::to_string(Core::Diamonds()) +
         " diamonds";
}

}  // namespace

// input_ is created in the initialiser list because both builders copy its raw pointer into the
// steps' lambdas.
PopUpAutoplay::PopUpAutoplay(bool again) : input_(std::make_unique<ScriptedInput>()) {
  if (again)
    BuildSecondRun();
  else
    BuildFirstRun();
}

// Does nothing more if Finish was already called, since that leaves input_ empty.
PopUpAutoplay::~PopUpAutoplay() { Finish(); }

void PopUpAutoplay::Add(std::string what, std::function<bool()> act, std::function<bool()> check,
                        std::string reached) {
  steps_.push_back(Step{std::move(what), std::move(act), std::move(check), std::move(reached)});
}

namespace {

// A tap on the centre of the active object `name`, which must be what a finger there hits.
std::function<bool()> TapOn(ScriptedInput* input, std::string name) {
  // The name is looked up when the step acts, not when the script is built: most steps tap objects
  // of screens that open later in the walk.
  return [input, name] {
    GameObject* obj = GameObject::Find(name);
    auto* rt = obj ? obj->GetComponent<RectTransform>() : nullptr;
    if (!rt) {
      Log::Error("PopUpAutoplay : no active UI object named '" + name + "'");
      return false;
    }
    // The press target must be this very object. If a pop-up lies over the button, or another
    // object takes the press at its centre, the step fails and the log names what was hit.
    GameObject* hit = EventSystem::PressTargetAt(rt->screenRect().center());
    if (hit != obj) {
      Log::Error("PopUpAutoplay : '" + name + "' is covered by '" +
                 (hit ? hit->name() : std::string("nothing")) + "'");
      return false;
    }
    return input->TapObject(obj);
  };
}

}  // namespace

void PopUpAutoplay::BuildFirstRun() {
  // The lambdas hold this plain pointer while input_ keeps ownership, so it is valid only until
  // Finish resets input_; no step may act after that.
  ScriptedInput* input = input_.get();
  auto tap = [input](std::string name) { return TapOn(input, std::move(name)); };
  auto back = [input] {
    input->PressButton(Menu::kBackButton);
    return true;
  };
  // A panel counts as reached only once no pop-up is active over it. Steps that expect a pop-up on
  // top of a panel use PanelIs directly instead.
  auto panel = [](PanelID id) { return [id] { return PanelIs(id) && !PopUp::active(); }; };
  auto popup = [](PopUpID id) { return [id] { return PopUpIs(id); }; };
  // The balance before the step that acts next, for the steps that check what it changed by.
  auto coins = std::make_shared<int>(0);
  // Both numbers are shared pointers because the lambdas outlive this function, and the action
  // that writes them and the check that reads them must see the same value.
  auto diamonds = std::make_shared<int>(0);
  // Wraps an action so that the balance is noted just before it runs. A step checked with
  // changedBy needs its action wrapped in this, or it would be compared with the balance of some
  // earlier step.
  auto remember = [coins, diamonds](std::function<bool()> act) {
    return [coins, diamonds, act] {
      *coins = Core::Coins();
      *diamonds = Core::Diamonds();
      return act();
    };
  };
  // The match is exact: after a start of 700 coins and 3 diamonds, changedBy(5000, 0) holds only
  // at 5700 coins and 3 diamonds.
  auto changedBy = [coins, diamonds](int c, int d) {
    return [coins, diamonds, c, d] {
      return Core::Coins() == *coins + c && Core::Diamonds() == *diamonds + d;
    };
  };
  // The second check runs only when the first holds.
  auto both = [](std::function<bool()> a, std::function<bool()> b) {
    return [a, b] { return a() && b(); };
  };
  // Adds the step that answers a message pop-up. Each message must be closed before the next tap,
  // as TapOn refuses a button that something else covers.
  auto closeMessage = [this, tap](const std::string& why) {
    Add(
        "tap btn_Yes", tap("btn_Yes"), [] { return !PopUp::active(); },
        "popups: message answered (" + why + ")");
  };

  // Parts through the unlock pop-up: robot 3's four parts, robot 2's head, then robot 2's
  // torso for exactly what is left; robot 2's arms are then out of reach.
  Add("tap btn_Play", tap("btn_Play"), panel(PanelID::ModeSelection), "popups: mode selection");
  Add("tap btn_Career", tap("btn_Career"), panel(PanelID::PlayerAssembly), "popups: assembly");
  // type and part must name the same part: part picks the button to tap, type is what the checks
  // compare with.
  struct Buy {
    Type type;
    const char* part;
    int robot;
  };
  // Each entry becomes four steps. The first taps btn_PartHead, btn_Skin3, btn_BuyPart and
  // btn_Yes, and is logged as "Head of robot 3". The purchases draw on one balance, so changing
  // the entries or their order changes what is affordable later.
  const Buy buys[] = {{Type::Head, "Head", 3}, {Type::Torso, "Torso", 3},
                      {Type::Arms, "Arms", 3}, {Type::Legs, "Legs", 3},
                      {Type::Head, "Head", 2}, {Type::Torso, "Torso", 2}};
  // Fetched anew for every check and tested for null there, as the assembly screen need not exist
  // while the script is being built.
  auto assembly = [] { return PlayerAssembly::Inst(); };
  for (const Buy& b : buys) {
    const std::string skin = "btn_Skin" + std::to_string(b.robot);
    const std::string label = std::string(b.part) + " of robot " + std::to_string(b.robot);
    // The checks capture b by value, because the loop variable is gone by the time they run.
    Add(
        "tap btn_Part" + std::string(b.part), tap(std::string("btn_Part") + b.part),
        [assembly, b] { return assembly() && assembly()->currentType() == b.type; },
        std::string("popups: assembly shows ") + b.part);
    Add(
        "tap " + skin, tap(skin),
        [assembly, b] { return assembly() && assembly()->previewRobot() == b.robot; },
        "popups: previewing the " + label);
    Add("tap btn_BuyPart", tap("btn_BuyPart"), popup(PopUpID::Unlock),
        "popup: Unlock for the " + label);
    Add(
        "tap btn_Yes", remember(tap("btn_Yes")),
        [assembly, b] {
          // Three things must hold together: the pop-up has closed, the part is unlocked, and it
          // is the robot's current selection. Being unlocked alone would not show that it was
          // fitted.
          return !PopUp::active() && Robot::Part::isUnlocked(b.type, b.robot) && assembly() &&
                 assembly()->selection(b.type) == b.robot;
        },
        "popups: bought and fitted the " + label);
  }
  Add(
      "tap btn_PartArms", tap("btn_PartArms"),
      [assembly] { return assembly() && assembly()->currentType() == Type::Arms; },
      "popups: assembly shows Arms");
  Add(
      "tap btn_Skin2", tap("btn_Skin2"),
      [assembly] { return assembly() && assembly()->previewRobot() == 2; },
      "popups: previewing the Arms of robot 2 with " + std::string("the balance spent"));
  Add("tap btn_BuyPart", tap("btn_BuyPart"), popup(PopUpID::Unlock),
      "popup: Unlock for the Arms of robot 2");
  // The same tap that bought the earlier parts must now open the shop instead. The check also
  // wants the arms still locked, so a purchase that went through by mistake does not pass.
  Add("tap btn_Yes", remember(tap("btn_Yes")),
      both(panel(PanelID::Shop),
           [] {
             GameObject* page = GameObject::Find("tab_Coins_Page");
             return page && page->activeInHierarchy() && !Robot::Part::isUnlocked(Type::Arms, 2);
           }),
      "popups: short of coins for a part, the shop opened on its coin tab");

  // The store: one purchase of each outcome.
  Add("tap btn_Coins5000", remember(tap("btn_Coins5000")),
      both([] { return MessageSays("Thank you!"); }, changedBy(5000, 0)),
      "popups: store purchase succeeded, +5000 coins");
  closeMessage("purchase succeeded");
  Add("tap btn_Coins5000", remember(tap("btn_Coins5000")),
      both([] { return MessageSays("Purchase failed"); }, changedBy(0, 0)),
      "popups: store purchase failed, balance unchanged");
  closeMessage("purchase failed");
  // This is the third tap on the same button. Only the simulated store's order of outcomes tells
  // the three apart, so these purchases cannot be swapped or added to without changing that order
  // too.
  Add("tap btn_Coins5000", remember(tap("btn_Coins5000")),
      both([] { return MessageSays("Purchase cancelled"); }, changedBy(0, 0)),
      "popups: store purchase cancelled, balance unchanged");
  closeMessage("purchase cancelled");

  // A video every time: the free coins.
  Add("tap btn_FreeCoins", tap("btn_FreeCoins"), popup(PopUpID::WatchVideo),
      "popup: WatchVideo for the free coins");
  Add("tap btn_Yes", remember(tap("btn_Yes")),
      both([] { return MessageSays("Congratulations"); }, changedBy(500, 0)),
      "popups: video watched, +500 free coins (Everytime)");
  closeMessage("video reward");
  // Asked again straight after a reward, so a video remembered from the previous offer would show
  // up here. The offer is then declined to check that closing it pays nothing.
  Add("tap btn_FreeCoins", tap("btn_FreeCoins"), popup(PopUpID::WatchVideo),
      "popups: the free coins ask for a video again (Everytime)");
  Add("tap btn_Close", remember(tap("btn_Close")),
      both([] { return !PopUp::active(); }, changedBy(0, 0)),
      "popups: video offer declined, nothing given");
  Add("back", back, panel(PanelID::PlayerAssembly), "popups: back to the assembly");

  // The pack screen's question when a pack is out of reach.
  Add("tap btn_AssemblyNext", tap("btn_AssemblyNext"), panel(PanelID::PackSelection),
      "popups: pack screen");
  // Gives null when the panel is absent or of another type, so each check tests packs() before
  // using it.
  auto packs = [] { return dynamic_cast<PackSelection*>(Panel::Get(PanelID::PackSelection)); };
  Add(
      "tap btn_PackRight", tap("btn_PackRight"),
      [packs] { return packs() && packs()->selected() == 1 && !Core::isPackUnlocked(1); },
      "popups: pack 1 for sale");
  // Depends on the balance still being too low: the shop has added 5000 and 500 coins so far. The
  // later offers add 10000, 10000 and 60000, and the same button then buys the pack.
  Add("tap btn_PackBuy", tap("btn_PackBuy"), popup(PopUpID::Dialogue),
      "popup: Dialogue, not enough coins for the pack");
  Add("tap btn_Yes", tap("btn_Yes"), panel(PanelID::Shop),
      "popups: dialogue answered yes, the shop opened");

  // Once a run and once ever: the offers.
  Add(
      "tap tab_Offers", tap("tab_Offers"),
      [] {
        GameObject* page = GameObject::Find("tab_Offers_Page");
        return page && page->activeInHierarchy();
      },
      "popups: offers tab");
  Add("tap btn_HotDeal", tap("btn_HotDeal"), popup(PopUpID::WatchVideo),
      "popup: WatchVideo for the hot deal");
  Add("tap btn_Yes", remember(tap("btn_Yes")),
      both([] { return MessageSays("Thank you!"); }, changedBy(10000, 100)),
      "popups: hot deal unlocked by a video and bought (PerSession)");
  closeMessage("hot deal bought");
  Add(
      "tap btn_HotDeal", remember(tap("btn_HotDeal")),
      [changedBy, abort = abort_] {
        // A second video offer can never turn into the expected message, so the check sets the
        // shared flag and the walk stops at once rather than waiting out the timeout.
        if (PopUpIs(PopUpID::WatchVideo)) {
          Log::Error("PopUpAutoplay : the hot deal asked for a second video in one run");
          *abort = true;
          return false;
        }
        return MessageSays("Thank you!") && changedBy(10000, 100)();
      },
      "popups: hot deal bought again without a video");
  closeMessage("hot deal bought again");
  Add("tap btn_VipBundle", tap("btn_VipBundle"), popup(PopUpID::WatchVideo),
      "popup: WatchVideo for the VIP bundle");
  // Besides the message and the balance, this checks the stored mark for "VipBundle", which the
  // second run looks for again after a restart.
  Add("tap btn_Yes", remember(tap("btn_Yes")),
      both([] { return MessageSays("Thank you!"); },
           both(changedBy(60000, 600),
                [] { return LockedByVideo::WatchedForInstallation("VipBundle"); })),
      "popups: VIP bundle unlocked for good by a video and bought (PerInstallation)");
  closeMessage("VIP bundle bought");
  Add("back", back, panel(PanelID::PackSelection), "popups: back to the pack screen");
  // The pack screen shows the chosen pack again each time it opens.
  Add(
      "tap btn_PackRight", tap("btn_PackRight"),
      [packs] { return packs() && packs()->selected() == 1; }, "popups: pack 1 again");
  Add(
      "tap btn_PackBuy", tap("btn_PackBuy"),
      [] { return MessageSays("Congratulations!") && Core::isPackUnlocked(1); },
      "popups: pack 1 bought");
  closeMessage("pack bought");

  // Play it and pause: the game's time stands still until resume.
  Add(
      "tap btn_PackPlay", tap("btn_PackPlay"),
      [] {
        return SceneManager::GetActiveScene().name() == "Gameplay" && PanelIs(PanelID::Gameplay);
      },
      "popups: playing pack 1");
  // Written by the pause step's check and read by the waiting step after it.
  auto pausedAt = std::make_shared<double>(0);
  Add(
      "tap btn_Pause", tap("btn_Pause"),
      [pausedAt] {
        if (!PanelIs(PanelID::Pause) || Time::timeScale() != 0) return false;
        *pausedAt = Time::time();
        return true;
      },
      "popups: paused, time scale 0");
  auto frozenFrames = std::make_shared<int>(0);
  Add(
      "wait", [] { return true; },
      [pausedAt, frozenFrames, abort = abort_] {
        // An exact comparison is right here, since time that does not advance keeps the identical
        // value. The glance between the two steps is covered as well, because pausedAt was taken
        // before it.
        if (Time::time() != *pausedAt) {
          Log::Error("PopUpAutoplay : game time ran on under the pause screen");
          *abort = true;
          return false;
        }
        // The check is polled once a frame, so it counts frames itself and holds on the 60th call.
        // The count must stay below kStepTimeout, or the step would time out first.
        return ++*frozenFrames >= 60;
      },
      "popups: game time stood still for 60 frames under the pause screen");
  Add(
      "tap btn_Resume", tap("btn_Resume"),
      [] { return PanelIs(PanelID::Gameplay) && Time::timeScale() == 1; },
      "popups: resumed, time scale 1");
  Add(
      "tap btn_Pause", tap("btn_Pause"), [] { return PanelIs(PanelID::Pause); },
      "popups: paused again");
  Add(
      "tap btn_PauseHome", tap("btn_PauseHome"),
      [] { return SceneManager::GetActiveScene().name() == "MainMenu" && PanelIs(PanelID::Home); },
      "popups: home from the pause screen");

  // The rating request: a low star keeps it open, the fifth goes to the store.
  Add("tap btn_RateUs", tap("btn_RateUs"), popup(PopUpID::RateUs), "popup: RateUs");
  Add(
      "tap btn_Star2", tap("btn_Star2"),
      [] { return PopUpIs(PopUpID::RateUs) && !RateUs::HasRated(); },
      "popups: two stars keep the rating pop-up open");
  Add(
      "tap btn_Star5", tap("btn_Star5"), [] { return !PopUp::active() && RateUs::HasRated(); },
      "popups: five stars open the store page");
  // Back on home offers to leave; stay keeps the game.
  Add(
      "back", back, [] { return PanelIs(PanelID::Home) && PopUpIs(PopUpID::Exit); }, "popup: Exit");
  // Uses panel rather than PanelIs, so the Exit pop-up must be gone and not merely have home
  // beneath it.
  Add("tap btn_Close", tap("btn_Close"), panel(PanelID::Home), "popups: stayed in the game");
}

// Needs the save the first run left behind, with the game restarted in between: the VIP bundle's
// mark must have survived and the hot deal's must not.
void PopUpAutoplay::BuildSecondRun() {
  ScriptedInput* input = input_.get();
  auto tap = [input](std::string name) { return TapOn(input, std::move(name)); };
  auto coins = std::make_shared<int>(0);
  Add(
      "tap btn_Shop", tap("btn_Shop"), [] { return PanelIs(PanelID::Shop); }, "popups: shop");
  Add(
      "tap tab_Offers", tap("tab_Offers"),
      [] {
        GameObject* page = GameObject::Find("tab_Offers_Page");
        return page && page->activeInHierarchy();
      },
      "popups: offers tab");
  Add(
      "tap btn_VipBundle",
      [coins, tap] {
        *coins = Core::Coins();
        // A missing mark is logged but does not stop the step: the tap still goes ahead, and the
        // check then shows whether the shop asks for a video.
        if (!LockedByVideo::WatchedForInstallation("VipBundle"))
          Log::Error("PopUpAutoplay : the VIP bundle's video was not remembered by the save");
        return tap("btn_VipBundle")();
      },
      [coins, abort = abort_] {
        if (PopUpIs(PopUpID::WatchVideo)) {
          Log::Error("PopUpAutoplay : the VIP bundle asked for a video after a restart");
          *abort = true;
          return false;
        }
        return MessageSays("Thank you!") && Core::Coins() == *coins + 60000;
      },
      "popups: after the restart the VIP bundle sells without a video (PerInstallation)");
  Add(
      "tap btn_Yes", tap("btn_Yes"), [] { return !PopUp::active(); },
      "popups: message answered (VIP bundle bought)");
  Add(
      "tap btn_HotDeal", tap("btn_HotDeal"), [] { return PopUpIs(PopUpID::WatchVideo); },
      "popups: after the restart the hot deal asks for a video again (PerSession)");
  Add(
      "tap btn_Close", tap("btn_Close"), [] { return !PopUp::active(); },
      "popups: video offer declined");
  // Leaving: back to home, back again offers to leave, and leave closes the game.
  auto back = [input] {
    input->PressButton(Menu::kBackButton);
    return true;
  };
  Add(
      "back", back, [] { return PanelIs(PanelID::Home) && !PopUp::active(); }, "popups: home");
  Add(
      "back", back, [] { return PopUpIs(PopUpID::Exit); }, "popup: Exit");
  // Quitting may end the run before another BeforeFrame, in which case Finish makes this check.
  Add(
      "tap btn_Leave", tap("btn_Leave"), [] { return Platform::quitRequested(); },
      "popups: leave closed the game");
}

// Each call does at most one thing: count down, act or check. If a state is reached on frame 100
// and the game stays ready, frames 101 to 120 count down, the next step acts on 121 and is first
// checked on 122.
void PopUpAutoplay::BeforeFrame(int frame) {
  if (*abort_) failed_ = true;
  // A frame on which the game is not ready changes neither counter, so loading screens and adverts
  // use up none of a step's timeout.
  if (failed_ || done() || !GameReady()) return;
  // Waits, with no time limit, for home to be shown without a pop-up and for the pop-up manager to
  // exist. Until then waitFrames_ stays at -1, so Finish has no step to judge.
  if (!started_) {
    if (SceneManager::GetActiveScene().name() != "MainMenu" || !PanelIs(PanelID::Home) ||
        PopUp::active() || !PopUpManager::Inst())
      return;
    started_ = true;
    Log::Info("popups: home, " + Balance());
    settleFrames_ = kGlance;
    waitFrames_ = -1;
  }
  if (settleFrames_ > 0) {
    --settleFrames_;
    return;
  }
  // next_ is in range here because done() was ruled out above.
  Step& step = steps_[next_];
  // A negative count means the step has not acted yet. An action is tried once only; if it returns
  // false the walk ends.
  if (waitFrames_ < 0) {
    if (!step.act()) {
      Log::Error("PopUpAutoplay : '" + step.what + "' could not act; " + Shown());
      failed_ = true;
      return;
    }
    waitFrames_ = 0;
    return;
  }
  const bool reached = step.check();
  // Read straight after the check, which may have just set it and logged why, so that no timeout
  // error follows for the same step.
  if (*abort_) {
    failed_ = true;
    return;
  }
  if (reached) {
    Log::Info(step.reached + " [" + Balance() + "]");
    ++passed_;
    ++next_;
    waitFrames_ = -1;
    settleFrames_ = kGlance;
    return;
  }
  // Up to 240 failed checks are allowed; the 241st ends the walk.
  if (++waitFrames_ > kStepTimeout) {
    Log::Error("PopUpAutoplay : '" + step.what + "' should have reached \"" + step.reached +
               "\" but shows " + Shown() + ", " + Balance() + " at frame " + std::to_string(frame));
    failed_ = true;
  }
}

// Can be called more than once, as the empty input_ marks it as done. The last check is made only
// for a step that has already acted (waitFrames_ of 0 or more), since a state that held beforehand
// would prove nothing.
void PopUpAutoplay::Finish() {
  if (!input_) return;
  // A step whose effect ends the run (leaving the game) is judged after its last frame.
  if (!failed_ && !done() && waitFrames_ >= 0 && steps_[next_].check()) {
    Log::Info(steps_[next_].reached + " [" + Balance() + "]");
    ++passed_;
    ++next_;
  }
  input_->ReleaseAll();
  const std::string summary = "PopUpAutoplay : " + std::to_string(passed_) + " of " +
                              std::to_string(steps_.size()) + " steps reached";
  // A failed walk has already logged its error, so its summary is plain information. A walk cut
  // short has logged none, and the warning is what reports it.
  if (done() || failed_)
    Log::Info(summary);
  else
    Log::Warning(summary + " before the run ended");
  input_.reset();
}

}  // namespace sc::app
