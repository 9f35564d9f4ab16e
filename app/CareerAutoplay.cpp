
/*
 * Plays the menus and the city through a ScriptedInput for taps and its own axis source for
 * walking, turning and firing. Once a frame BeforeFrame waits until nothing blocks a press, then
 * hands over by scene: Menu taps its way towards a level, while City answers pop-ups and end
 * screens and otherwise calls Fight. Taps start a shared cooldown that holds back everything,
 * fighting included. The last panel and pop-up are remembered so that log lines mark changes, and
 * Fight keeps its target, threat and flee count between frames. After Finish, BeforeFrame does
 * nothing.
 */
#include "app/CareerAutoplay.h"

#include <cmath>
#include <cstdio>

#include "app/AutoplaySupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/packages/character/Health.h"
#include "engine/render/Camera.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/ads/TestAdvertScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "game/ads/Ads.h"
#include "game/bosses/Boss.h"
#include "game/combat/DamageManager.h"
#include "game/core/Core.h"
#include "game/core/Loading.h"
#include "game/customisation/PlayerAssembly.h"
#include "game/modes/Career.h"
#include "game/modes/Mode.h"
#include "game/modes/ModeSelection.h"
#include "game/modes/Success.h"
#include "game/population/AIItem.h"
#include "game/population/Enemy.h"
#include "game/shapes/PlayerController.h"
#include "game/ui/Panel.h"
#include "game/ui/PopUp.h"

namespace sc::app {
namespace {

// Frames between two taps, as a person glances at a screen before pressing.
constexpr int kGlance = 30;
// Within this distance the robot stands and fires; beyond it walks on.
constexpr float kStandOff = 18.f;
// Larger than kStandOff on purpose of the walk: between 18 and 90 units the robot fires while
// still closing in.
constexpr float kFireRange = 90.f;

std::string SceneName() { return SceneManager::GetActiveScene().name(); }

// -1 when no panel is shown, which is also the starting value of lastPanel_, so an empty screen at
// the start is no change.
int PanelId() {
  Panel* p = Panel::active();
  return p && Shown(p->gameObject()) ? static_cast<int>(p->id()) : -1;
}

int PopUpId() {
  PopUp* p = PopUp::active();
  return p && Shown(p->gameObject()) ? static_cast<int>(p->id()) : -1;
}

// An object without a DamageManager counts as dead, so scenery is not chosen and a target that
// loses its health is replaced.
bool Alive(GameObject* go) {
  if (!Shown(go)) return false;
  auto* dm = go->GetComponent<DamageManager>();
  return dm && dm->alive() && dm->HP > 0.f;
}

}  // namespace

CareerAutoplay::CareerAutoplay(bool freeplay)
    : freeplay_(freeplay),
      input_(std::make_unique<ScriptedInput>()),
      source_(Input::NewSourceId()) {}

// Harmless after an explicit Finish, which returns at once when input_ is already gone, so the
// summary is logged once.
CareerAutoplay::~CareerAutoplay() { Finish(); }

void CareerAutoplay::Say(const std::string& line) const {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "t=%.1f", Time::time());
  Log::Info(std::string("CareerAutoplay : ") + stamp + " " + line);
}

bool CareerAutoplay::Ready() const { return GameReady(); }

namespace {
// TapReachable checks only that a finger would hit the object; this adds whether the button would
// respond, which is how the walkthroughs tell the lit button from the others.
bool Interactable(const char* name) {
  GameObject* obj = GameObject::Find(name);
  Button* b = obj && obj->activeInHierarchy() ? obj->GetComponent<Button>() : nullptr;
  return b && b->interactable();
}
}  // namespace

// The cooldown starts only when the tap went through; a button that is missing or covered is tried
// again on the next ready frame.
bool CareerAutoplay::Tap(const char* name) {
  if (!TapReachable(*input_, name)) return false;
  cooldown_ = kGlance;
  return true;
}

void CareerAutoplay::BeforeFrame(int frame) {
  if (!input_) return;
  if (!Ready()) return;
  // Counts only frames in which the game is ready, so a loading screen does not use up the pause.
  // After a tap sets 30, the next 30 ready frames pass here and the 31st acts.
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  const std::string scene = SceneName();
  if (scene == "MainMenu") {
    // Lets go of the axes Fight set in the city, which would otherwise still be held in the menu.
    Input::ReleaseSource(source_);
    Menu();
  } else if (scene == "Gameplay") {
    City(frame);
  }
}

void CareerAutoplay::Menu() {
  const int panel = PanelId();
  const int popUp = PopUpId();
  // A message is answered before the panel under it. Its button is tapped directly, without the
  // reach test that Tap makes.
  if (popUp == static_cast<int>(PopUp::ID::Message)) {
    if (PopUp* p = PopUp::active(); p && p->Desc) Say("message: " + p->Desc->text());
    if (PopUp* p = PopUp::active(); p && p->btnYes) {
      input_->TapObject(p->btnYes->gameObject());
      cooldown_ = kGlance;
    }
    return;
  }
  using ID = Panel::ID;
  switch (static_cast<ID>(panel)) {
    case ID::Home:
      Tap("btn_Play");
      break;
    case ID::ModeSelection:
      // The same button is tapped below whether Freeplay is locked or not; bought_ only keeps this
      // line from being logged again on a later attempt.
      if (freeplay_ && !bought_ && !ModeButton::isUnlocked(Mode::ID::Freeplay)) {
        Say("buying Freeplay with " + std::to_string(Core::Coins()) + " coins");
        bought_ = true;
      }
      Tap(freeplay_ ? "btn_Freeplay" : "btn_Career");
      break;
    case ID::PlayerAssembly:
      // A first run's walkthrough: the part button it lights, then the first robot's part.
      if (PlayerAssembly* assembly = PlayerAssembly::Inst();
          assembly && assembly->walkthroughRunning()) {
        // At most one tap a frame, in this order; a button that is enabled but covered is passed
        // over for the next.
        for (const char* name :
             {"btn_PartHead", "btn_PartTorso", "btn_PartArms", "btn_PartLegs", "btn_Skin0"})
          if (Interactable(name) && Tap(name)) {
            Say(std::string("assembly walkthrough: ") + name);
            break;
          }
        break;
      }
      // After the first won level only the upgrade button leads on, into its walkthrough.
      if (!Interactable("btn_AssemblyNext") && Tap("btn_Upgrade"))
        Say("to the upgrades");
      else
        Tap("btn_AssemblyNext");
      break;
    case ID::PlayerUpgrade:
      // The upgrade walkthrough: the highlighted part button, then the upgrade button.
      for (const char* name : {"btn_UpgradeHead", "btn_UpgradeTorso", "btn_UpgradeArms",
                               "btn_UpgradeLegs", "btn_UpgradePart"})
        if (Interactable(name) && Tap(name)) {
          Say(std::string("upgrade walkthrough: ") + name);
          break;
        }
      break;
    case ID::PackSelection:
      if (Tap("btn_PackPlay"))
        Say(std::string("playing ") + (freeplay_ ? "Freeplay" : "Career level ") +
            (freeplay_ ? "" : std::to_string(Career::CurrentLevel())));
      break;
    default:
      break;
  }
}

// Order matters: the boss pop-up comes first, then the success and failure screens, and only with
// none of them does the robot fight.
void CareerAutoplay::City(int frame) {
  const int panel = PanelId();
  const int popUp = PopUpId();
  if (popUp == static_cast<int>(PopUp::ID::Boss)) {
    PopUp* p = PopUp::active();
    // The tap repeats after each cooldown while the pop-up stays, but the title is logged only
    // when it first appears.
    if (p && p->Title && popUp != lastPopUp_) Say("boss pop-up: " + p->Title->text());
    lastPopUp_ = popUp;
    if (p && p->btnYes) {
      input_->TapObject(p->btnYes->gameObject());
      cooldown_ = kGlance;
    }
    return;
  }
  // Forgets a closed boss pop-up, so the next one is logged again.
  lastPopUp_ = popUp;
  if (panel == static_cast<int>(Panel::ID::Success)) {
    auto* screen = dynamic_cast<Success*>(Panel::active());
    // The first sight of the screen only counts and logs it, then waits out a cooldown; later
    // passes tap the next button. Setting lastPanel_ keeps one screen from being counted twice.
    if (panel != lastPanel_ && screen) {
      ++successes_;
      Mode* mode = Mode::Inst();
      Say("success screen: level " + std::to_string(Career::CurrentLevel()) + ", score " +
          std::to_string(mode ? mode->Score() : 0) + ", payout " + std::to_string(screen->coins()) +
          " coins " + std::to_string(screen->diamonds()) + " diamonds, balance " +
          std::to_string(Core::Coins()) + " coins, Power_Unlocked_Kick " +
          std::to_string(KeyValueStore::Current().GetInt("Power_Unlocked_Kick", 0)));
      lastPanel_ = panel;
      cooldown_ = kGlance;
      return;
    }
    if (screen && screen->btn_Next) {
      input_->TapObject(screen->btn_Next->gameObject());
      cooldown_ = kGlance;
      Say("next");
    }
    return;
  }
  if (panel == static_cast<int>(Panel::ID::Fail)) {
    if (panel != lastPanel_) Say("failed; restarting");
    // A boss still fighting when the robot fell was not beaten.
    sawBoss_ = false;
    lastPanel_ = panel;
    if (auto* p = Panel::active(); p)
      if (GameObject* restart = GameObject::Find("btn_FailRestart")) {
        input_->TapObject(restart);
        cooldown_ = kGlance;
      }
    return;
  }
  // Menu leaves lastPanel_ alone, so this also works when the way back to the city led through the
  // main menu.
  if (panel != lastPanel_ && lastPanel_ == static_cast<int>(Panel::ID::Success))
    Say("payout credited, balance " + std::to_string(Core::Coins()) + " coins");
  if (panel != lastPanel_ && lastPanel_ == static_cast<int>(Panel::ID::Fail))
    Say("level " + std::to_string(Career::CurrentLevel()) + " restarted after the loss");
  lastPanel_ = panel;
  Fight(frame);
}

// Distance alone decides here, unlike in PickTarget, because the result is what Fight runs away
// from. Null when no living enemy is shown.
GameObject* CareerAutoplay::NearestEnemy(const Vector3& me) const {
  GameObject* best = nullptr;
  float bestD = 1e9f;
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
    if (!Shown(root)) continue;
    for (Enemy* enemy : root->GetComponentsInChildren<Enemy>()) {
      GameObject* go = enemy->gameObject();
      if (!Alive(go)) continue;
      const float d = Vector3::Distance(me, go->transform()->position());
      if (d < bestD) {
        bestD = d;
        best = go;
      }
    }
  }
  return best;
}

GameObject* CareerAutoplay::PickTarget() const {
  Player* body = PlayerController::active();
  if (!body) return nullptr;
  const Vector3 me = body->transform()->position();
  // The boss gets a lead of 10 units, so a minion is chosen only when clearly nearer: with the
  // boss at 30 (counted as 20), one at 22 is ignored and one at 18 is taken.
  if (Boss* boss = Boss::Fighting()) {
    GameObject* best = boss->gameObject();
    float bestD = Vector3::Distance(me, best->transform()->position()) - 10.f;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
      if (auto* junior = root->GetComponent<Junior>(); junior && Alive(root)) {
        const float d = Vector3::Distance(me, root->transform()->position());
        if (d < bestD) {
          bestD = d;
          best = root;
        }
      }
    return best;
  }
  // The nearest thing that does not shoot back; an enemy only once it is close (it will not
  // leave the robot alone).
  GameObject* best = nullptr;
  float bestD = 1e9f;
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
    if (!Shown(root)) continue;
    for (AIItem* item : root->GetComponentsInChildren<AIItem>()) {
      GameObject* go = item->gameObject();
      if (!Alive(go)) continue;
      float d = Vector3::Distance(me, go->transform()->position());
      // Below 25 units an enemy scores under zero and beats everything that is not one: at 24 it
      // counts as -76. Farther off it is held back: at 40 it counts as 70 and loses to another
      // item at 60.
      if (go->GetComponent<Enemy>()) d = d < 25.f ? d - 100.f : d + 30.f;
      if (d < bestD) {
        bestD = d;
        best = go;
      }
    }
  }
  return best;
}

void CareerAutoplay::Fight(int frame) {
  Player* body = PlayerController::active();
  Camera* cam = Camera::main();
  // Boss tracking runs before the robot check below, so a fight's start and end are noticed in any
  // shape.
  if (Boss* boss = Boss::Fighting(); boss && !sawBoss_) {
    sawBoss_ = true;
    Say("boss fight: " + boss->title);
  }
  // A fight seen earlier that is no longer on counts as a win; City clears sawBoss_ on the failure
  // screen so that a loss does not get here.
  if (sawBoss_ && !Boss::Fighting()) {
    sawBoss_ = false;
    ++bosses_;
    Say("boss defeated; Power_Unlocked_Kick " +
        std::to_string(KeyValueStore::Current().GetInt("Power_Unlocked_Kick", 0)));
  }
  // The steering below is meant for the robot; in another shape, or without a body or camera,
  // every axis is let go.
  if (!body || !cam || body->shape() != ShapeID::Robot) {
    Input::ReleaseSource(source_);
    return;
  }
  // Keeping a target for 20 frames stops the view from swinging between two at similar distances;
  // a dead or missing one is replaced at once.
  if (frame % 20 == 0 || !Alive(target_.get())) target_ = PickTarget();
  if (frame % 20 == 0) threat_ = NearestEnemy(body->transform()->position());
  if (fleeFrames_ > 0) --fleeFrames_;
  // Starts a retreat of 200 frames when an enemy is within 12 units and health is below 150. None
  // starts during a boss fight, and a running one is not extended until it has counted down.
  if (threat_ && !Boss::Fighting() && fleeFrames_ == 0 &&
      Vector3::Distance(threat_->transform()->position(), body->transform()->position()) < 12.f)
    fleeFrames_ = body->hc && body->hc->currentHealth < 150.f ? 200 : 0;
  GameObject* target = target_.get();
  if (fleeFrames_ > 0 && threat_) {
    // Out of the enemies' reach first: turn the view away from the nearest and run.
    Vector3 away = body->transform()->position() - threat_->transform()->position();
    away.y = 0;
    Vector3 view = cam->transform()->forward();
    view.y = 0;
    // A vector of almost no length has no direction, so the turn is then 0 and the robot runs
    // straight ahead.
    const float turn = away.sqrMagnitude() > 1e-4f && view.sqrMagnitude() > 1e-4f
                           ? Vector3::SignedAngle(view, away, Vector3::up())
                           : 0.f;
    Input::SetAxisValue(source_, "Mouse X", std::clamp(turn / 25.f, -1.f, 1.f));
    Input::SetAxisValue(source_, "Mouse Y", 0.f);
    Input::SetAxisValue(source_, "Vertical", 1.f);
    Input::SetAxisValue(source_, "Sprint", 1.f);
    // Fire may still be held from the frame before the retreat.
    Input::ReleaseAxis(source_, "n");
    Input::ReleaseAxis(source_, "m");
    return;
  }
  // Ends the run of a retreat that has just finished.
  Input::ReleaseAxis(source_, "Sprint");
  // With nothing to aim at, walks in a wide curve, which brings new things into reach.
  if (!target) {
    Input::SetAxisValue(source_, "Vertical", 0.6f);
    Input::SetAxisValue(source_, "Mouse X", 0.3f);
    Input::ReleaseAxis(source_, "n");
    Input::ReleaseAxis(source_, "m");
    return;
  }
  Vector3 to = target->transform()->position() - body->transform()->position();
  // Taken before to.y is cleared below, so a difference in height counts towards both stand-off
  // and firing range.
  const float distance = to.magnitude();
  // Up or down until the view's centre is on the target's middle.
  const Vector3 fromCam =
      (target->transform()->position() + Vector3(0, 1, 0) - cam->transform()->position())
          .normalized();
  // The y of a unit vector is the sine of its angle above the horizon. With the target level and
  // the view's y at -0.1, the difference is about 5.7 degrees and Mouse Y becomes about 0.29. The
  // clamp keeps rounding from pushing asin out of its range.
  const float elevation = std::asin(std::clamp(fromCam.y, -1.f, 1.f)) -
                          std::asin(std::clamp(cam->transform()->forward().y, -1.f, 1.f));
  // The centre of the view on the target, as a player puts the cross on it: a view left looking
  // a few degrees low sends every shot into the road in front.
  const float pitchError = elevation * 57.3f;
  // Errors up to 2 degrees are left alone, so the view does not tremble around the target.
  Input::SetAxisValue(source_, "Mouse Y",
                      std::fabs(pitchError) > 2.f ? std::clamp(pitchError / 20.f, -1.f, 1.f) : 0.f);
  to.y = 0;
  Vector3 look = cam->transform()->forward();
  look.y = 0;
  const float angle = to.sqrMagnitude() > 1e-4f && look.sqrMagnitude() > 1e-4f
                          ? Vector3::SignedAngle(look, to, Vector3::up())
                          : 0.f;
  // Turning slows as the view comes round: 10 degrees off gives 0.4, and 25 or more gives full
  // speed.
  Input::SetAxisValue(source_, "Mouse X", std::clamp(angle / 25.f, -1.f, 1.f));
  // Beyond 45 degrees off, the robot turns without walking, so it does not stride away from its
  // target.
  Input::SetAxisValue(source_, "Vertical",
                      distance > kStandOff && std::fabs(angle) < 45.f ? 1.f : 0.f);
  Input::SetAxisValue(source_, "Horizontal", 0.f);
  const bool fire = std::fabs(angle) < 12.f && distance < kFireRange;
  // Released as soon as the aim or range is lost, since an axis set in an earlier frame would stay
  // held.
  for (const char* axis : {"n", "m"}) {
    if (fire)
      Input::SetAxisValue(source_, axis, 1.f);
    else
      Input::ReleaseAxis(source_, axis);
  }
}

void CareerAutoplay::Finish() {
  if (!input_) return;
  input_->ReleaseAll();
  Input::ReleaseSource(source_);
  Mode* mode = Mode::Inst();
  Say("finished: " + std::to_string(successes_) + " success screens, " + std::to_string(bosses_) +
      " bosses beaten, score now " + std::to_string(mode ? mode->Score() : 0) + ", mode " +
      (mode ? detail::EnumToName(mode->id()) : std::string("none")) + ", balance " +
      std::to_string(Core::Coins()) + " coins");
  // An empty input_ marks the player as finished for both BeforeFrame and a second Finish, so this
  // comes after the last use.
  input_.reset();
}

}  // namespace sc::app
