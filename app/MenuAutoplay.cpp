/*
 * Walks the main menu by tapping and pressing back as a player would, buys and upgrades a robot
 * part, then buys a pack and plays it, checking the outcome of each step. The constructor builds
 * the whole script as a list of steps, each an action, a check and the text logged on success.
 * BeforeFrame then drives the list as a state machine: it settles, acts once, polls the check on
 * later frames and moves on or gives up. Each step starts from the screen the one before it
 * reached, so their order matters. Finish releases the input and logs how many steps passed.
 */
#include "app/MenuAutoplay.h"

#include <memory>

#include "app/AutoplaySupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/ads/TestAdvertScreen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "game/ads/Ads.h"
#include "game/core/Core.h"
#include "game/core/Loading.h"
#include "game/core/Menu.h"
#include "game/customisation/PlayerAssembly.h"
#include "game/customisation/PlayerUpgrade.h"
#include "game/customisation/Robot.h"
#include "game/shapes/PlayerController.h"
#include "game/ui/PackSelection.h"
#include "game/ui/Panel.h"
#include "game/ui/PopUp.h"

namespace sc::app {
namespace {

// Frames a step may take to show its screen before the walk gives up.
constexpr int kStepTimeout = 120;
// Frames between a screen showing and the next tap, as a person glances at it.
constexpr int kGlance = 20;

std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }

// The active panel counts only while its object is shown in the hierarchy, so a panel that is
// current but hidden does not pass a check.
bool PanelIs(Panel::ID id) {
  Panel* p = Panel::active();
  return p && p->id() == id && p->gameObject()->activeInHierarchy();
}

bool PopUpIs(PopUp::ID id) {
  PopUp* p = PopUp::active();
  return p && p->id() == id && p->gameObject()->activeInHierarchy();
}

// Serves the timeout error. Unlike PanelIs and PopUpIs it does not ask whether the object is
// visible, so it can name a screen that a check has just refused.
std::string ShownName() {
  std::string text = "panel ";
  Panel* p = Panel::active();
  text += p ? detail::EnumToName(p->id()) : "none";
  if (PopUp* pop = PopUp::active())
    text += std::string(", pop-up ") + detail::EnumToName(pop->id());
  return text;
}

}  // namespace

MenuAutoplay::MenuAutoplay() : input_(std::make_unique<ScriptedInput>()) { BuildScript(); }

MenuAutoplay::~MenuAutoplay() { Finish(); }

// A failed step leaves next_ where it is, so a walk that gave up does not count as done.
bool MenuAutoplay::done() const { return next_ >= steps_.size(); }

void MenuAutoplay::BuildScript() {
  // The steps keep this raw pointer, so their actions may run only while input_ is alive, which is
  // until Finish resets it.
  ScriptedInput* input = input_.get();
  // A tap on the centre of the active object `name`, which must be what a finger there hits.
  auto tap = [input](std::string name) {
    // The name is looked up when the step runs, not when the script is built, because the target's
    // screen may not be up until earlier steps have run.
    return [input, name] {
      GameObject* obj = GameObject::Find(name);
      auto* rt = obj ? obj->GetComponent<RectTransform>() : nullptr;
      if (!rt) {
        Log::Error("MenuAutoplay : no active UI object named '" + name + "'");
        return false;
      }
      // The same hit test at the rectangle's centre must return this very object; a pop-up or a
      // child on top makes the step fail instead of tapping something else.
      GameObject* hit = EventSystem::PressTargetAt(rt->screenRect().center());
      if (hit != obj) {
        Log::Error("MenuAutoplay : '" + name + "' is covered by '" +
                   (hit ? hit->name() : std::string("nothing")) + "'");
        return false;
      }
      return input->TapObject(obj);
    };
  };
  // Always reports success, so a back press that changes nothing shows up only when the step's
  // check times out.
  auto back = [input] {
    input->PressButton(Menu::kBackButton);
    return true;
  };
  // An open pop-up fails this check even over the right panel, so a step that expects a pop-up
  // needs a check of its own.
  auto panel = [](Panel::ID id) { return [id] { return PanelIs(id) && !PopUp::active(); }; };
  auto name = [](Panel::ID id) { return std::string("panel: ") + detail::EnumToName(id); };
  using ID = Panel::ID;
  auto add = [this](std::string what, std::function<bool()> act, std::function<bool()> check,
                    std::string reached) {
    steps_.push_back(Step{std::move(what), std::move(act), std::move(check), std::move(reached)});
  };

  // Every screen of the main menu, each left again by back: through the bar's back button
  // (a tap) or the back key, both ways in turn.
  add("tap btn_Shop", tap("btn_Shop"), panel(ID::Shop), name(ID::Shop));
  add("tap btn_Back", tap("btn_Back"), panel(ID::Home), name(ID::Home));
  add("tap btn_Play", tap("btn_Play"), panel(ID::ModeSelection), name(ID::ModeSelection));
  add("tap btn_Career", tap("btn_Career"), panel(ID::PlayerAssembly), name(ID::PlayerAssembly));
  // Fit a part of another robot: preview the second robot's arms and buy them (a save that
  // owns them already shows no buy button), then raise them a level on the upgrade screen.
  using Type = Robot::Part::Type;
  auto assembly = [] { return PlayerAssembly::Inst(); };
  add(
      "tap btn_PartArms", tap("btn_PartArms"),
      [assembly] { return assembly() && assembly()->currentType() == Type::Arms; },
      "assembly: Arms");
  add(
      "tap btn_Skin1", tap("btn_Skin1"),
      [assembly] { return assembly() && assembly()->previewRobot() == 1; },
      "assembly: robot 1's Arms");
  // With no buy button shown the action succeeds without tapping, and the check then passes
  // through the part being unlocked already.
  add(
      "tap btn_BuyPart",
      [tap] {
        GameObject* buy = GameObject::Find("btn_BuyPart");
        return !(buy && buy->activeInHierarchy()) || tap("btn_BuyPart")();
      },
      [] { return Robot::Part::isUnlocked(Type::Arms, 1) || PopUpIs(PopUp::ID::Unlock); },
      "popup: Unlock");
  // Skips the tap when no Unlock pop-up is open. Either way the part must end up owned and
  // selected, with no pop-up left.
  add(
      "tap btn_Yes", [tap] { return !PopUpIs(PopUp::ID::Unlock) || tap("btn_Yes")(); },
      [assembly] {
        return Robot::Part::isUnlocked(Type::Arms, 1) && assembly() &&
               assembly()->selection(Type::Arms) == 1 && !PopUp::active();
      },
      "assembly: robot 1's Arms fitted");
  add("tap btn_Upgrade", tap("btn_Upgrade"), panel(ID::PlayerUpgrade), name(ID::PlayerUpgrade));
  add(
      "tap btn_UpgradeArms", tap("btn_UpgradeArms"),
      [] {
        auto* up = dynamic_cast<PlayerUpgrade*>(Panel::Get(ID::PlayerUpgrade));
        return up && up->shownType() == Type::Arms;
      },
      "upgrade: Arms");
  // Shared by the action and the check below: the action stores the level before its tap, so a
  // stored 2 needs a 3 to pass.
  auto level = std::make_shared<int>(0);
  add(
      "tap btn_UpgradePart",
      [tap, level] {
        *level = Robot::Part::getUpgradeIndex(Type::Arms, 1);
        GameObject* up = GameObject::Find("btn_UpgradePart");
        return !(up && up->activeInHierarchy()) || tap("btn_UpgradePart")();
      },
      [level] {
        GameObject* up = GameObject::Find("btn_UpgradePart");
        // A button that is not shown also passes, so a part that offers no further upgrade does
        // not stop the walk.
        return Robot::Part::getUpgradeIndex(Type::Arms, 1) == *level + 1 ||
               !(up && up->activeInHierarchy());
      },
      "upgrade: Arms raised a level");
  add("back", back, panel(ID::PlayerAssembly), name(ID::PlayerAssembly));
  add("tap btn_AssemblyNext", tap("btn_AssemblyNext"), panel(ID::PackSelection),
      name(ID::PackSelection));
  add("tap btn_Back", tap("btn_Back"), panel(ID::PlayerAssembly), name(ID::PlayerAssembly));
  add("back", back, panel(ID::ModeSelection), name(ID::ModeSelection));
  add("tap btn_Race", tap("btn_Race"), panel(ID::CarSelection), name(ID::CarSelection));
  add("back", back, panel(ID::ModeSelection), name(ID::ModeSelection));
  add("tap btn_Back", tap("btn_Back"), panel(ID::Home), name(ID::Home));
  add("tap btn_Diamonds", tap("btn_Diamonds"), panel(ID::Shop), name(ID::Shop));
  add("back", back, panel(ID::Home), name(ID::Home));
  // Back on the home screen offers to leave; back again closes the offer.
  add(
      "back", back, [] { return PanelIs(ID::Home) && PopUpIs(PopUp::ID::Exit); }, "popup: Exit");
  // Home was already showing under the offer; this step passes only because its check also wants
  // the pop-up gone.
  add("back", back, panel(ID::Home), name(ID::Home));
  // The pack steps begin with btn_Play, so they must be added here, where the walk stands on the
  // home screen.
  AddPackWalk(tap, panel, name);
}

void MenuAutoplay::AddPackWalk(const std::function<std::function<bool()>(std::string)>& tap,
                               const std::function<std::function<bool()>(Panel::ID)>& panel,
                               const std::function<std::string(Panel::ID)>& name) {
  // Buy the second pack and play it: its bodies are the ones the gameplay scene gets. A save
  // that owns it already goes straight to play.
  using ID = Panel::ID;
  auto add = [this](std::string what, std::function<bool()> act, std::function<bool()> check,
                    std::string reached) {
    steps_.push_back(Step{std::move(what), std::move(act), std::move(check), std::move(reached)});
  };
  auto packs = [] { return dynamic_cast<PackSelection*>(Panel::Get(Panel::ID::PackSelection)); };
  constexpr int kPack = 1;
  add("tap btn_Play", tap("btn_Play"), panel(ID::ModeSelection), name(ID::ModeSelection));
  add("tap btn_Career", tap("btn_Career"), panel(ID::PlayerAssembly), name(ID::PlayerAssembly));
  add("tap btn_AssemblyNext", tap("btn_AssemblyNext"), panel(ID::PackSelection),
      name(ID::PackSelection));
  // A single tap has to bring pack 1 into view; if the screen opens on a pack from which it does
  // not, the step times out.
  add(
      "tap btn_PackRight", tap("btn_PackRight"),
      [packs] { return packs() && packs()->selected() == kPack; }, "packs: pack 1 viewed");
  // Holds the coins from just before the tap, for the check to compare with.
  auto coins = std::make_shared<int>(0);
  add(
      "tap btn_PackBuy",
      [tap, coins] {
        *coins = Core::Coins();
        GameObject* buy = GameObject::Find("btn_PackBuy");
        return !(buy && buy->activeInHierarchy()) || tap("btn_PackBuy")();
      },
      [coins] {
        if (!Core::isPackUnlocked(kPack)) return false;
        const Core* core = Core::Inst();
        const int price = core && core->PackPrices.size() > kPack ? core->PackPrices[kPack] : 0;
        // With the message up, the coins must have dropped by exactly the price: 500 before and a
        // price of 300 must leave 200. Without it, the pack was owned already and no pop-up may be
        // open.
        return PopUpIs(PopUp::ID::Message) ? Core::Coins() == *coins - price : !PopUp::active();
      },
      "packs: pack 1 bought");
  add(
      "close the message", [tap] { return !PopUpIs(PopUp::ID::Message) || tap("btn_Yes")(); },
      [] { return PanelIs(ID::PackSelection) && !PopUp::active(); }, "panel: PackSelection");
  add(
      "tap btn_PackPlay", tap("btn_PackPlay"),
      [] {
        PlayerController* player = PlayerController::Inst();
        return ActiveScene() == "Gameplay" && Core::CurrentPack() == kPack && player &&
               !player->transform()->Find("Fly") && player->transform()->Find("Robot");
      },
      "gameplay: pack 1 playing");
}

bool MenuAutoplay::Ready() const { return GameReady(); }

// Call once per frame. Frames before the game is ready return early and use up neither the
// settling time nor the timeout.
void MenuAutoplay::BeforeFrame(int frame) {
  if (failed_ || done()) return;
  if (!Ready()) return;
  const std::string scene = ActiveScene();
  if (scene == "Desert") {
    // The first run's opening cutscenes: a tap skips them to the main menu.
    if (!desertTapped_ && GameObject::Find("btn_Continue")) {
      // Tapped once only; the frames after it just wait for the scene to change.
      desertTapped_ = true;
      Log::Info("MenuAutoplay : tapping through the Desert scene");
      input_->TapObject(GameObject::Find("btn_Continue"));
    }
    return;
  }
  // The walk ends by playing a pack: its last step looks at the gameplay scene.
  if (scene != "MainMenu" && !started_) return;
  // A first run arrives on the assembly screen's walkthrough; the walk starts from home.
  if (!started_ && !PopUp::active() && (fromOpening_ || PanelIs(Panel::ID::PlayerAssembly))) {
    // Remembering the opening keeps this branch in force once back has left the assembly screen,
    // until home is reached.
    if (!fromOpening_) {
      fromOpening_ = true;
      Log::Info("panel: PlayerAssembly (after the opening)");
      settleFrames_ = kGlance;
    }
    if (!PanelIs(Panel::ID::Home)) {
      if (settleFrames_ > 0) {
        --settleFrames_;
        return;
      }
      // One back per glance, repeated until home shows, however many panels lie between.
      Menu::Back();
      settleFrames_ = kGlance;
      return;
    }
  }
  if (!started_) {
    if (!PanelIs(Panel::ID::Home)) return;
    started_ = true;
    Log::Info("panel: Home");
    settleFrames_ = kGlance;
    // -1 means the step has not acted yet; from 0 up it counts failed checks since the action.
    waitFrames_ = -1;
  }
  if (settleFrames_ > 0) {
    --settleFrames_;
    return;
  }
  Step& step = steps_[next_];
  if (waitFrames_ < 0) {
    if (!step.act()) {
      failed_ = true;
      return;
    }
    waitFrames_ = 0;
    // The check waits for the next frame, so the game gets a frame to handle the input first.
    return;
  }
  if (step.check()) {
    Log::Info(step.reached);
    ++passed_;
    ++next_;
    waitFrames_ = -1;
    settleFrames_ = kGlance;
    return;
  }
  // Fails on the 121st refused check. The message drops the first word of the reached text, so
  // "popup: Exit" reads as "Exit".
  if (++waitFrames_ > kStepTimeout) {
    Log::Error("MenuAutoplay : '" + step.what + "' should have led to " +
               step.reached.substr(step.reached.find(' ') + 1) + " but shows " + ShownName() +
               " at frame " + std::to_string(frame));
    failed_ = true;
  }
}

void MenuAutoplay::Finish() {
  // Makes a second call harmless: the destructor calls this too, perhaps after the owner has.
  if (!input_) return;
  input_->ReleaseAll();
  if (!steps_.empty()) {
    const std::string summary = "MenuAutoplay : " + std::to_string(passed_) + " of " +
                                std::to_string(steps_.size()) + " steps reached their screen";
    // A run cut short in the middle of the script gets a warning, since no step has failed to
    // explain the missing ones.
    if (done() || failed_)
      Log::Info(summary);
    else
      Log::Warning(summary + " before the run ended");
  }
  input_.reset();
}

}  // namespace sc::app
