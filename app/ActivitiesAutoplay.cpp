/*
 * Plays a round of four activities by itself, feeding touches and axis values into the game a
 * frame at a time. BeforeFrame drives it: it deals with whatever interrupts play, counts down
 * wait_, then runs the handler of stage_. A visit passes from Travel through Offer, Video,
 * Entering, Play and Leaving; a handler moves on by setting stage_, often with a pause in wait_.
 * NextActivity closes a visit, completed or given up through Fail, and after the last one Check
 * inspects the scene. Finish lets go of the input and logs the result, also when the round stops
 * early.
 */
#include "app/ActivitiesAutoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/packages/character/ThirdPersonController.h"
#include "engine/render/Camera.h"
#include "engine/services/ads/TestAdvertScreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "game/activities/ChairBlade.h"
#include "game/activities/CuttingChair.h"
#include "game/activities/FlyingChair.h"
#include "game/activities/FootballBall.h"
#include "game/activities/FootballGame.h"
#include "game/activities/FootballTrajectory.h"
#include "game/activities/FootballTrigger.h"
#include "game/activities/Goalkeeper.h"
#include "game/activities/RandomInteractable.h"
#include "game/activities/Rescue.h"
#include "game/combat/Destructible.h"
#include "game/combat/Effects.h"
#include "game/core/Loading.h"
#include "game/core/Manager.h"
#include "game/modes/Mode.h"
#include "game/population/AIController.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerRobot.h"
#include "game/ui/Panel.h"
#include "game/ui/PopUp.h"

namespace sc::app {
namespace {

// Pauses and limits are counted in frames with 60 taken as one second, so they stretch or shrink
// in real time when the game runs at another rate.
constexpr int kFps = 60;
// The finger that aims the penalties, and the one that holds the flyer's climb and descend.
constexpr int kAimFinger = 94;
constexpr int kHoldFinger = 95;
// Frames a person takes to look at a screen before pressing on it.
constexpr int kGlance = 30;
// How long a visit may take before it counts as failed, and the walk within it.
constexpr int kVisitLimit = 150 * kFps;
// 6600 frames, counted in Travel alone. The 9000 frames of kVisitLimit are counted in the other
// stages, so a long walk uses up none of them.
constexpr int kWalkLimit = 110 * kFps;
// How many times a video that brought no reward is asked for again.
constexpr int kVideoAttempts = 3;
// The penalties' aims, in reference pixels of drag (as the football player aims them).
constexpr Vector2 kAims[] = {{80, 80}, {-60, 75}};
// Must not exceed the number of entries in kAims: shots_ % kShots indexes that array.
constexpr int kShots = 2;
// Lost levels (the robot destroyed) the round starts again after.
constexpr int kRestarts = 8;

// Accepts null, so the result of a lookup can be passed straight in.
bool IsShown(const GameObject* go) { return go && go->activeInHierarchy(); }

// Walks the whole active scene on each call and caches nothing. Inactive objects are included: a
// caller that needs visible ones checks IsShown itself, while the Live counts also catch leftovers
// that are merely hidden.
template <class T>
std::vector<T*> AllOf() {
  std::vector<T*> out;
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
  return out;
}

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

// Height is left out, so a spot somewhat above or below the player's origin can still be reached
// to within a few tenths of a metre.
float FlatDistance(const Vector3& a, const Vector3& b) { return Flat(a - b).magnitude(); }

// Null while the player is something else, such as a chair, or while the robot's object is
// inactive. A non-null result therefore means that the robot is what the player controls now.
PlayerRobot* Robot() {
  auto* robot = dynamic_cast<PlayerRobot*>(PlayerController::active());
  return robot && IsShown(robot->gameObject()) ? robot : nullptr;
}

int LiveChairs() {
  return static_cast<int>(AllOf<CuttingChair>().size() + AllOf<FlyingChair>().size());
}
int LiveRescues() { return static_cast<int>(AllOf<Rescue>().size()); }
// The game, its ball, kicker, keeper and flight line, and its HUD (a canvas of its own).
int LiveFootball() {
  return static_cast<int>(AllOf<FootballGame>().size() + AllOf<FootBall>().size() +
                          AllOf<FootBallPlayer>().size() + AllOf<Goalkeeper>().size() +
                          AllOf<DrawTrajectory>().size() + AllOf<FootballAimPad>().size());
}
int LivePieces() { return static_cast<int>(AllOf<BladePiece>().size()); }

// Checks visibility as well as the id, so a panel that is still the active one but hidden does not
// count.
bool PanelShown(Panel::ID id) {
  Panel* p = Panel::active();
  return p && IsShown(p->gameObject()) && p->id() == id;
}

bool PopUpShown(PopUp::ID id) {
  PopUp* p = PopUp::active();
  return p && IsShown(p->gameObject()) && p->id() == id;
}

// Whatever keeps a person from pressing anything: a loading screen or an advert.
bool Busy() {
  if (Loading* loading = Loading::Inst(); loading && loading->gameObject()->activeSelf())
    return true;
  return TestAdvertScreen::busy();
}

}  // namespace

// The source id belongs to this player alone: its axis values are set and released under that id,
// apart from the touches that go through input_.
ActivitiesAutoplay::ActivitiesAutoplay()
    : input_(std::make_unique<ScriptedInput>()), source_(Input::NewSourceId()) {}

// Finish uses input_, so it has to run before the members are destroyed. After a completed round
// input_ is already null and the call does nothing.
ActivitiesAutoplay::~ActivitiesAutoplay() { Finish(); }

// Count has an empty name rather than an error, since Recover can still log after the last visit.
const char* ActivitiesAutoplay::Name(Activity a) {
  switch (a) {
    case Activity::Football:
      return "football";
    case Activity::Rescue:
      return "rescue";
    case Activity::BladeChair:
      return "blade chair";
    case Activity::FlyingChair:
      return "flying chair";
    case Activity::Count:
      break;
  }
  return "";
}

void ActivitiesAutoplay::Say(const std::string& line) const {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "t=%.1f ", Time::time());
  Log::Info(std::string("activities: ") + line + " (" + stamp + "frame " + std::to_string(frame_) +
            ")");
}

// Fingers and axes are held in two places, so both must be let go; either one left held would go
// on acting in the next stage.
void ActivitiesAutoplay::Release() {
  input_->ReleaseAll();
  Input::ReleaseSource(source_);
}

GameObject* ActivitiesAutoplay::Shown(const char* name) const {
  GameObject* obj = GameObject::Find(name);
  return IsShown(obj) ? obj : nullptr;
}

// Returns false and leaves wait_ alone when the button is absent, hidden or covered, so callers
// simply try again on later frames. A press sets wait_ to kGlance, so a caller that wants another
// pause must set it after the tap.
bool ActivitiesAutoplay::Tap(const char* name) {
  GameObject* obj = Shown(name);
  if (!obj) return false;
  auto* rt = obj->GetComponent<RectTransform>();
  // Only what a finger would reach: nothing drawn over the button.
  if (!rt || EventSystem::PressTargetAt(rt->screenRect().center()) != obj) return false;
  wait_ = kGlance;
  return input_->TapObject(obj);
}

// Null when no available spot matches. The search is made afresh on each call, because
// availability and the player's position change, so Travel and Offer may get different spots.
Transform* ActivitiesAutoplay::SpotOf(Activity a) const {
  if (a == Activity::Football) {
    TriggerHandler* pitch = TriggerHandler::Inst();
    return pitch ? pitch->transform() : nullptr;
  }
  using T = RandomInteractable::InteractableType;
  const T type = a == Activity::Rescue       ? T::RescueMission
                 : a == Activity::BladeChair ? T::BladeChair
                                             : T::FlyingChair;
  // The nearest spot of the activity; the rescue's own spot on the kerb first.
  Player* body = PlayerController::active();
  const Vector3 me = body ? body->transform()->position() : Vector3::zero();
  Transform* best = nullptr;
  float bestD = 1e9f;
  for (RandomInteractable* spot : AllOf<RandomInteractable>()) {
    if (spot->activityType != type || !spot->available()) continue;
    float d = FlatDistance(spot->transform()->position(), me);
    // Taking 1e6 off puts this spot ahead of the others at city distances: at 300 m it scores
    // -999700 and beats another spot 5 m away.
    if (spot->gameObject()->name() == "RescueSpot") d -= 1e6f;
    if (d < bestD) {
      bestD = d;
      best = spot->transform();
    }
  }
  return best;
}

// Steers by the camera. The turn is proportional to the angle: 10 degrees off gives 10 / 25 = 0.4,
// and 25 or more gives the full 1. From 45 degrees on it only turns, so the robot does not walk
// off in the wrong direction meanwhile.
void ActivitiesAutoplay::Steer(const Vector3& toward, float speed) {
  Camera* cam = Camera::main();
  Player* body = PlayerController::active();
  if (!cam || !body) return;
  const Vector3 to = Flat(toward - body->transform()->position());
  const Vector3 look = Flat(cam->transform()->forward());
  const float angle = to.sqrMagnitude() > 1e-4f && look.sqrMagnitude() > 1e-4f
                          ? Vector3::SignedAngle(look, to, Vector3::up())
                          : 0.f;
  Input::SetAxisValue(source_, "Mouse X", std::clamp(angle / 25.f, -1.f, 1.f));
  Input::SetAxisValue(source_, "Mouse Y", 0.f);
  Input::SetAxisValue(source_, "Vertical", std::fabs(angle) < 45.f ? speed : 0.f);
  Input::SetAxisValue(source_, "Horizontal", 0.f);
  // Runs in bursts, as a player does: until the stamina is nearly spent, then walks until it
  // is nearly full again.
  if (auto* legs = body->GetComponent<ThirdPersonController>()) {
    // Two thresholds keep resting_ from flipping every few frames: once stamina falls below 15
    // percent, sprinting stays off until it passes 85 percent, and in between the last state
    // holds.
    if (legs->currentStamina < 0.15f * legs->maxStamina) resting_ = true;
    if (legs->currentStamina > 0.85f * legs->maxStamina) resting_ = false;
  }
  // Sprint needs full speed and a heading within 20 degrees, so it is let go in turns and on the
  // slowed last metres.
  if (speed >= 1.f && std::fabs(angle) < 20.f && !resting_)
    Input::SetAxisValue(source_, "Sprint", 1.f);
  else
    Input::ReleaseAxis(source_, "Sprint");
}

// Meant to be called once a frame, since its timers compare against frame_ and the sidestep counts
// calls. The axes it sets stay held between calls until arrival or a Release.
bool ActivitiesAutoplay::WalkTo(const Vector3& target, float within) {
  Player* body = PlayerController::active();
  if (!body) return false;
  const Vector3 me = body->transform()->position();
  const float distance = FlatDistance(me, target);
  if (distance < within) {
    Input::ReleaseSource(source_);
    route_.clear();
    return true;
  }
  // Plans anew when there is no route, when replanAt_ comes round, or when the target has moved
  // more than half a metre from the one last planned for.
  if (route_.empty() || frame_ >= replanAt_ || FlatDistance(routeTarget_, target) > 0.5f) {
    // The way a person who knows the city would take: along the walkways, round the blocks.
    route_.clear();
    NavMeshPath path;
    if (NavMesh::hasData() && NavMesh::CalculatePath(me, target, NavMesh::AllAreas, path))
      route_.assign(path.corners().begin(), path.corners().end());
    // Makes the route end at the target and never be empty, which the indexing of route_[corner_]
    // below relies on. Without navigation data the route is the target alone, a straight walk.
    if (route_.empty() || FlatDistance(route_.back(), target) > 0.5f) route_.push_back(target);
    corner_ = 0;
    routeTarget_ = target;
    replanAt_ = frame_ + 3 * kFps;
  }
  while (corner_ + 1 < route_.size() && FlatDistance(me, route_[corner_]) < 2.f) ++corner_;
  // With progressAt_ at 0 this pass only records the distance, so a fresh walk is not taken for a
  // stuck one. Later passes compare the straight-line distance over 120 frames: from 50 m to 49.5
  // m counts as stuck, from 50 m to 48 m clears stuck_.
  if (frame_ >= progressAt_) {
    // Two seconds without a metre gained: something is in the way; step aside and plan anew.
    if (progressAt_ > 0 && progressDistance_ - distance < 1.f && sidestep_ == 0) {
      // Backs off, then steps to one side; the other side after two tries that did not help.
      ++stuck_;
      // Starting from stuck_ 0 and a sign of 1, the tries in a row go to 1, -1, -1, 1, 1.
      if (stuck_ % 2 == 0) sidestepSign_ = -sidestepSign_;
      // 100 frames for the first try and 10 more for each further one, up to 150.
      sidestep_ = kFps + kFps / 2 + std::min(stuck_, 6) * 10;
      // Puts the next plan at the end of the manoeuvre, so that it starts from where the robot
      // ends up.
      replanAt_ = frame_ + sidestep_;
    } else if (progressDistance_ - distance >= 1.f) {
      stuck_ = 0;
    }
    progressAt_ = frame_ + 2 * kFps;
    progressDistance_ = distance;
  }
  if (sidestep_ > 0) {
    --sidestep_;
    // The counter runs down, so backing off comes first. A first try of 100 backs off for 54
    // frames (99 down to 46) and then steps aside for 46; longer tries lengthen only the backing
    // off.
    const bool back = sidestep_ > kFps - kFps / 4;
    Input::SetAxisValue(source_, "Horizontal", back ? 0.f : static_cast<float>(sidestepSign_));
    Input::SetAxisValue(source_, "Vertical", back ? -1.f : 0.2f);
    Input::SetAxisValue(source_, "Mouse X", 0.f);
    Input::ReleaseAxis(source_, "Sprint");
    return false;
  }
  const bool last = corner_ + 1 >= route_.size();
  // Slows only on the last leg and inside 6 m: 3 m left gives 0.5. The floor of 0.3 keeps the
  // robot moving until WalkTo sees it within range.
  const float speed = !last || distance > 6.f ? 1.f : std::clamp(distance / 6.f, 0.3f, 1.f);
  Steer(route_[corner_], speed);
  return false;
}

// BeforeFrame calls this ahead of the wait_ countdown, so a pending pause does not delay the
// restart. failSeen_ makes one lost level count once, however many frames the panel stays up, and
// the visit begins again when the panel has gone.
bool ActivitiesAutoplay::Recover() {
  // The robot destroyed on the way: the level is lost, and the player starts it again and
  // goes on with the round where it was.
  if (PanelShown(Panel::ID::Fail)) {
    if (!failSeen_) {
      failSeen_ = true;
      ++restarts_;
      Say(std::string("the robot was destroyed during the ") + Name(activity_) +
          " visit; restarting the level");
      Release();
    }
    if (restarts_ > kRestarts) {
      // Fail moves on to the next activity and sets stage_, so Done has to be set after it, and
      // before Finish, which acts on stage_.
      Fail("the robot was destroyed " + std::to_string(restarts_) + " times");
      stage_ = Stage::Done;
      Finish();
      return true;
    }
    Tap("btn_FailRestart");
    return true;
  }
  if (failSeen_) {
    // attempts_ is not cleared here, so a restart gives the visit no fresh retries; completed_ and
    // failures_ keep the round's results so far.
    failSeen_ = false;
    // After the round only its checks are left to do again.
    stage_ = activity_ == Activity::Count ? Stage::Check : Stage::Travel;
    stageFrames_ = 0;
    visitFrames_ = 0;
    playStep_ = 0;
    route_.clear();
    progressAt_ = 0;
    ride_ = nullptr;
    target_ = nullptr;
    walking_ = false;
    wait_ = 2 * kFps;
    return true;
  }
  return false;
}

// Gives up the current visit. On return activity_ and stage_ already belong to the next one, so
// callers return at once, and the failure is recorded under the old name before that change.
void ActivitiesAutoplay::Fail(const std::string& why) {
  Log::Warning(std::string("activities: ") + Name(activity_) + " failed: " + why);
  failures_.push_back(std::string(Name(activity_)) + " (" + why + ")");
  Release();
  // Out of whatever still holds the player, the way a player would get out of it.
  if (FootballGame::Inst()) Tap("btn_FootballLeave");
  if (!Robot()) Tap("btn_Robot");
  NextActivity();
  // Set last, because each Tap above would replace it with its own shorter pause.
  wait_ = 3 * kFps;
}

void ActivitiesAutoplay::NextActivity() {
  Release();
  activity_ = static_cast<Activity>(static_cast<int>(activity_) + 1);
  stage_ = activity_ == Activity::Count ? Stage::Check : Stage::Travel;
  playStep_ = 0;
  // Cleared here although BeforeFrame clears it on a stage change: a Fail from Travel leads to
  // Travel again, which looks like no change, and the next walk would start with its limit already
  // spent.
  stageFrames_ = 0;
  visitFrames_ = 0;
  attempts_ = 0;
  route_.clear();
  progressAt_ = 0;
  sidestep_ = 0;
  target_ = nullptr;
  ride_ = nullptr;
  walking_ = false;
}

// Advances the round by at most one step. Frames that return early, for loading, adverts, a lost
// level or a pause, count toward no limit, so a long video does not use up the visit's time.
void ActivitiesAutoplay::BeforeFrame(int frame) {
  frame_ = frame;
  if (!input_ || stage_ == Stage::Done) return;
  if (SceneManager::GetActiveScene().name() != "Gameplay" || Busy()) return;
  if (Recover()) return;
  if (Mode* mode = Mode::Inst(); mode && mode->failed()) {
    // The player's machine destroyed: the failure screen follows, and the round goes on
    // from there.
    Release();
    return;
  }
  if (wait_ > 0) {
    --wait_;
    return;
  }
  ++stageFrames_;
  if (stage_ != Stage::Travel) ++visitFrames_;
  const Stage before = stage_;
  // Travel has its own limit, and in Check no visit is left to fail.
  if (stage_ != Stage::Check && stage_ != Stage::Travel && visitFrames_ > kVisitLimit) {
    Fail("not done within " + std::to_string(kVisitLimit / kFps) + " s");
    return;
  }
  switch (stage_) {
    case Stage::Travel:
      Travel();
      break;
    case Stage::Offer:
      Offer();
      break;
    case Stage::Video:
      Video();
      break;
    case Stage::Entering:
      Entering();
      break;
    case Stage::Play:
      Play();
      break;
    case Stage::Leaving:
      Leaving();
      break;
    case Stage::Check:
      Check();
      break;
    case Stage::Done:
      break;
  }
  if (stage_ != before) stageFrames_ = 0;
}

void ActivitiesAutoplay::Travel() {
  Player* body = PlayerController::active();
  Transform* spot = SpotOf(activity_);
  if (!spot) {
    // Without a player body the level may still be coming up, so a missing spot fails the visit
    // only once there is one.
    if (body) Fail("this city has no spot for it");
    return;
  }
  const Vector3 at = spot->position();
  const float distance = body ? FlatDistance(body->transform()->position(), at) : 0.f;
  if (stageFrames_ > kWalkLimit) {
    Fail("the robot did not reach the spot (" + std::to_string(static_cast<int>(distance)) +
         " m short)");
    return;
  }
  // Announces the walk once. Offer and Entering set walking_ before sending the robot back here,
  // so their retries are not announced again.
  if (!walking_) {
    if (!Robot()) return;
    Say(std::string("walking to the ") + Name(activity_) + " spot, " +
        std::to_string(static_cast<int>(distance)) + " m away");
    walking_ = true;
    return;
  }
  if (!Robot()) return;
  if (WalkTo(at, activity_ == Activity::Football ? 0.6f : 0.8f)) {
    Say(std::string("the robot stands on the ") + Name(activity_) + " spot");
    stage_ = Stage::Offer;
    wait_ = kGlance;
  }
}

// Unlike Tap, this neither checks what covers the button nor sets wait_: the caller times the hold
// and releases kHoldFinger. A finger already down is lifted first, so the press always starts
// anew.
bool ActivitiesAutoplay::HoldButton(const char* name) {
  GameObject* button = Shown(name);
  auto* rt = button ? button->GetComponent<RectTransform>() : nullptr;
  if (!rt) return false;
  if (input_->IsPressed(kHoldFinger)) input_->Release(kHoldFinger);
  input_->Press(kHoldFinger, rt->screenRect().center());
  return true;
}

void ActivitiesAutoplay::Offer() {
  if (stageFrames_ > 8 * kFps) {
    // Stood on the spot and nothing was offered: a step back and onto it again.
    if (++attempts_ > kVideoAttempts) {
      Fail("the spot offered nothing");
      return;
    }
    // attempts_ is shared with Entering and cleared only by NextActivity: three retries in a visit
    // are allowed and the fourth fails it, whichever stage they came from.
    stage_ = Stage::Travel;
    walking_ = true;
    route_.clear();
    // The axis stays held while wait_ runs, so the robot walks backward for 60 frames before
    // Travel brings it on again.
    Input::SetAxisValue(source_, "Vertical", -1.f);
    wait_ = kFps;
    return;
  }
  if (activity_ == Activity::Football) {
    if (Tap("btn_FootballPlay")) {
      Say("football offered; asking to play");
      stage_ = Stage::Video;
    }
    return;
  }
  Transform* spot = SpotOf(activity_);
  RandomInteractable* offering = RandomInteractable::offering();
  // The use button serves three activities, so it is pressed only while the spot being offered is
  // the one this visit is for.
  if (!spot || !offering || offering->transform() != spot) return;
  if (Tap("btn_Use")) {
    Say(std::string(Name(activity_)) + " offered on the use button; pressed it");
    stage_ = Stage::Video;
  }
}

// Football offers its video on a button of its own, the others through the pop-up. A tap that does
// not land is repeated each frame until the 10 s are over.
void ActivitiesAutoplay::Video() {
  if (stageFrames_ > 10 * kFps) {
    Fail("no video offer came");
    return;
  }
  if (activity_ == Activity::Football) {
    if (Tap("btn_FootballWatch")) {
      Say("watching the video for the football game");
      stage_ = Stage::Entering;
    }
    return;
  }
  if (!PopUpShown(PopUp::ID::WatchVideo)) return;
  PopUp* offer = PopUp::active();
  if (offer->btnYes && Tap(offer->btnYes->gameObject()->name().c_str())) {
    Say(std::string("watching the video for the ") + Name(activity_));
    stage_ = Stage::Entering;
  }
}

// Tells success by the game's own state, not by how the video ended. Frames under an advert stop
// at Busy(), so the 20 s allowed here leave out the video itself.
void ActivitiesAutoplay::Entering() {
  bool in = false;
  switch (activity_) {
    case Activity::Football:
      in = FootballGame::Inst() != nullptr;
      break;
    case Activity::Rescue:
      in = LiveRescues() > 0;
      break;
    case Activity::BladeChair:
      in = dynamic_cast<CuttingChair*>(PlayerController::active()) != nullptr;
      break;
    case Activity::FlyingChair:
      in = dynamic_cast<FlyingChair*>(PlayerController::active()) != nullptr;
      break;
    case Activity::Count:
      break;
  }
  if (in) {
    Say(std::string(Name(activity_)) + " entered");
    stage_ = Stage::Play;
    playStep_ = 0;
    shots_ = 0;
    // For the chair visits this is the chair, which Leaving watches until it is gone. It is noted
    // now because the active player changes once the chair is left.
    if (Player* body = PlayerController::active()) ride_ = body->gameObject();
    // Baseline for PlayRescue: a higher count later means that this mission was won.
    rescuesWon_ = Rescue::won();
    return;
  }
  // The video brought nothing: the player is told, closes the message and asks again.
  if (PopUpShown(PopUp::ID::Message)) {
    PopUp* message = PopUp::active();
    if (++attempts_ > kVideoAttempts) {
      Fail("the video gave no reward " + std::to_string(kVideoAttempts) + " times");
      return;
    }
    Say("no reward from the video; asking again");
    if (message->btnYes) input_->TapObject(message->btnYes->gameObject());
    wait_ = kGlance;
    stage_ = activity_ == Activity::Football ? Stage::Travel : Stage::Offer;
    walking_ = true;
    return;
  }
  if (stageFrames_ > 20 * kFps) Fail("the activity did not start after the video");
}

void ActivitiesAutoplay::Play() {
  switch (activity_) {
    case Activity::Football:
      PlayFootball();
      break;
    case Activity::Rescue:
      PlayRescue();
      break;
    case Activity::BladeChair:
      PlayBladeChair();
      break;
    case Activity::FlyingChair:
      PlayFlyingChair();
      break;
    case Activity::Count:
      break;
  }
  // Whichever sub-step ended the play, no finger or axis may stay held into Leaving or the next
  // visit.
  if (stage_ != Stage::Play) Release();
}

// Steps 0, 1 and 2 make one shot and lead back to 0; with two shots taken, step 0 goes to 3 and
// leaves. A game that disappears by itself counts as left and is confirmed in Leaving.
void ActivitiesAutoplay::PlayFootball() {
  FootballGame* game = FootballGame::Inst();
  if (!game) {
    stage_ = Stage::Leaving;
    return;
  }
  switch (playStep_) {
    case 0:  // waiting for a ball at rest
      if (!game->ball || game->ball->isShoot || game->ball->kick) return;
      playStep_ = shots_ < kShots ? 1 : 3;
      wait_ = kGlance;
      return;
    case 1: {  // aim by dragging, hold a moment so the flight line shows, let go
      const Vector2 screen = Canvas::screenSize();
      // Turns reference pixels into screen pixels: at a height of 1080 the scale is 1.5, so the
      // aim {80, 80} becomes a drag of 120 by 120.
      const float scale = screen.y / 720.f;
      from_ = Vector2{screen.x * 0.5f, screen.y * 0.25f};
      input_->Press(kAimFinger, from_);
      input_->Drag(kAimFinger, from_ + kAims[shots_ % kShots] * scale, 6);
      playStep_ = 2;
      wait_ = 45;
      return;
    }
    case 2:
      // The first pass lets go and counts the shot, and later passes wait for its outcome. shots_
      // grows only here, since step 1 picks the aim by it. A goal ends the wait at once, a miss
      // after 2.5 s.
      if (input_->IsPressed(kAimFinger)) {
        input_->Release(kAimFinger);
        ++shots_;
        return;
      }
      if (!game->ball || !game->ball->isShoot) return;
      // The ball is in, or has had its chance.
      if (!game->ball->goal && game->ball->timeSinceShot() < 2.5f) return;
      Say("football shot " + std::to_string(shots_) + ": " +
          (game->ball->goal ? "goal" : "no goal"));
      playStep_ = 0;
      wait_ = 2 * kFps;
      return;
    case 3:
      if (Tap("btn_FootballLeave")) {
        Say("football: pressed Leave after " + std::to_string(shots_) + " shots");
        stage_ = Stage::Leaving;
      } else if (stageFrames_ > 90 * kFps) {
        // The 90 s run from the start of Play, both shots included.
        Fail("the Leave button could not be pressed");
      }
      return;
    default:
      return;
  }
}

void ActivitiesAutoplay::PlayRescue() {
  // The robot stands by the lane while the countdown runs: the mission ends either way, won
  // by the ambulance or lost on time, and the player is given back to the city.
  if (LiveRescues() == 0) {
    Say(std::string("rescue ended: ") +
        (Rescue::won() > rescuesWon_ ? "the ambulance arrived" : "the time ran out"));
    stage_ = Stage::Leaving;
    return;
  }
  Input::ReleaseSource(source_);
}

// Finds a target, drives at it and leaves, in steps 0 to 2. Both the search and the drive can give
// up and still go to step 2, so a chair that cuts nothing is logged but does not fail the visit.
void ActivitiesAutoplay::PlayBladeChair() {
  auto* chair = dynamic_cast<CuttingChair*>(PlayerController::active());
  ChairBlade* blade = chair ? chair->GetComponentInChildren<ChairBlade>() : nullptr;
  if (!chair || !blade) {
    Fail("the blade chair went away before it was left");
    return;
  }
  const Vector3 me = chair->transform()->position();
  switch (playStep_) {
    case 0: {  // the nearest thing that the blades cut, in front of the chair first
      GameObject* best = nullptr;
      float bestD = 1e9f;
      for (Effects* fx : AllOf<Effects>()) {
        GameObject* go = fx->gameObject();
        if (!IsShown(go) || go->GetComponentInParent<Player>() || go->GetComponent<Destructible>())
          continue;
        const Vector3 at = go->transform()->position();
        // Candidates lie within 3 m of the chair's height and 4 to 60 m away, and the smallest
        // flat distance wins.
        if (std::fabs(at.y - me.y) > 3.f) continue;
        const float d = FlatDistance(at, me);
        if (d < 4.f || d > 60.f) continue;
        if (d < bestD) {
          bestD = d;
          best = go;
        }
      }
      if (!best) {
        if (stageFrames_ > 3 * kFps) {
          Say("blade chair: nothing to cut near the spot; leaving it");
          playStep_ = 2;
        }
        return;
      }
      target_ = best;
      // The blade's count so far; step 1 takes a rise above it as the cut.
      cuts_ = blade->cuts();
      mark_ = me;
      Say("blade chair: driving into " + best->name() + ", " +
          std::to_string(static_cast<int>(bestD)) + " m away");
      playStep_ = 1;
      return;
    }
    case 1: {  // drive at it
      if (blade->cuts() > cuts_) {
        Say("blade chair: cut " + std::to_string(blade->cuts() - cuts_) + " thing(s)");
        Input::ReleaseSource(source_);
        playStep_ = 2;
        wait_ = kFps;
        return;
      }
      if (stageFrames_ > 30 * kFps) {
        Say("blade chair: no cut after 30 s of driving; leaving it");
        playStep_ = 2;
        return;
      }
      GameObject* target = target_.get();
      // The target can vanish or be hidden without the blade's count rising; the search then
      // starts again.
      if (!IsShown(target)) {
        playStep_ = 0;
        return;
      }
      const Vector3 to = Flat(target->transform()->position() - me);
      const Vector3 ahead = Flat(chair->transform()->forward());
      const float angle = to.sqrMagnitude() > 1e-4f && ahead.sqrMagnitude() > 1e-4f
                              ? Vector3::SignedAngle(ahead, to, Vector3::up())
                              : 0.f;
      // Backs off and turns when the target is behind.
      const bool behind = std::fabs(angle) > 100.f && to.magnitude() < 8.f;
      // Within 30 degrees the steering is proportional, so 15 degrees gives 0.5. In reverse its
      // sign is turned: a target 120 degrees off and 5 m away gives -1 on this axis with -0.6 on
      // the other.
      Input::SetAxisValue(source_, "Horizontal",
                          std::clamp((behind ? -angle : angle) / 30.f, -1.f, 1.f));
      Input::SetAxisValue(source_, "Vertical", behind ? -0.6f : 0.7f);
      return;
    }
    case 2:  // out of the chair by the robot's button
      Input::ReleaseSource(source_);
      if (Tap("btn_Robot")) {
        Say("blade chair: pressed the robot's shape button");
        stage_ = Stage::Leaving;
      }
      return;
    default:
      return;
  }
}

// Each step sets its input once and lets wait_ time it, so the next step begins by releasing what
// the one before it held.
void ActivitiesAutoplay::PlayFlyingChair() {
  auto* chair = dynamic_cast<FlyingChair*>(PlayerController::active());
  if (!chair) {
    Fail("the flying chair went away before it was left");
    return;
  }
  const Vector3 me = chair->transform()->position();
  switch (playStep_) {
    case 0:  // climb: the up button held for a second (the chair goes on rising a while)
      // The height at the start stands for the ground in the later steps, so the figures logged
      // are relative to it.
      groundY_ = me.y;
      peakY_ = me.y;
      mark_ = me;
      if (HoldButton("btn_Climb")) {
        playStep_ = 1;
        wait_ = kFps;
      } else if (stageFrames_ > 5 * kFps) {
        Fail("the flyer's pad shows no climb button");
      }
      return;
    case 1:  // forward for four seconds, turning a little
      input_->Release(kHoldFinger);
      peakY_ = std::max(peakY_, me.y);
      Say("flying chair: held the climb button 1 s (" +
          std::to_string(static_cast<int>(me.y - groundY_)) + " m up); flying on");
      Input::SetAxisValue(source_, "Vertical", 1.f);
      Input::SetAxisValue(source_, "Horizontal", 0.3f);
      playStep_ = 2;
      wait_ = 4 * kFps;
      return;
    case 2:  // down: the descend button held until the chair stands again
      Input::ReleaseSource(source_);
      peakY_ = std::max(peakY_, me.y);
      Say("flying chair: flew " + std::to_string(static_cast<int>(FlatDistance(me, mark_))) +
          " m at " + std::to_string(static_cast<int>(me.y - groundY_)) + " m up");
      if (HoldButton("btn_Descend")) {
        playStep_ = 3;
        mark_ = me;
      }
      return;
    case 3: {
      // Landed: low again, and no more than a few centimetres of height change in a quarter
      // second (a chair still rising after the climb has not landed).
      peakY_ = std::max(peakY_, me.y);
      // Compares heights only when stageFrames_ is a multiple of 15; in between, mark_ keeps the
      // height of the last sample.
      if (stageFrames_ % 15 != 0) return;
      const float moved = std::fabs(mark_.y - me.y);
      mark_ = me;
      // Both conditions are needed: starting from a height of 8, a chair still at 14 is 6 m up and
      // goes on descending, while one at 9 that moved 0.02 has landed. After 40 s of counted
      // frames the step goes on regardless.
      if ((moved > 0.05f || me.y - groundY_ > 4.f) && stageFrames_ < 40 * kFps) return;
      input_->Release(kHoldFinger);
      Say("flying chair: landed, " + std::to_string(static_cast<int>(peakY_ - groundY_)) +
          " m up at the highest");
      playStep_ = 4;
      wait_ = kFps / 2;
      return;
    }
    case 4:
      if (Tap("btn_Robot")) {
        Say("flying chair: pressed the robot's shape button");
        stage_ = Stage::Leaving;
      }
      return;
    default:
      return;
  }
}

// A visit is complete only when the activity has gone and the robot is the player again. For the
// rescue, the population and the spots must also be active, since the next visit needs a spot to
// walk to.
void ActivitiesAutoplay::Leaving() {
  PlayerRobot* robot = Robot();
  bool gone = false;
  switch (activity_) {
    case Activity::Football:
      gone = !FootballGame::Inst();
      break;
    case Activity::Rescue: {
      AIController* ai = AIController::Inst();
      Manager* manager = Manager::Inst();
      gone = LiveRescues() == 0 && (!ai || ai->active) &&
             (!manager || !manager->Interactables || manager->Interactables->activeSelf());
      break;
    }
    case Activity::BladeChair:
    case Activity::FlyingChair:
      // The chair goes a second after the player has left it.
      gone = !ride_ && LiveChairs() == 0;
      break;
    case Activity::Count:
      break;
  }
  if (robot && gone) {
    std::string back;
    if (activity_ == Activity::Rescue) back = ", robot, population and spots back";
    Say(std::string(Name(activity_)) + " left" + back);
    // Counted before NextActivity, and only here, so failed visits are not included.
    ++completed_;
    NextActivity();
    // A look round before walking on.
    wait_ = kFps;
    return;
  }
  if (stageFrames_ > 20 * kFps)
    Fail(std::string("not left 20 s after leaving it: ") + (robot ? "" : "no robot, ") +
         std::to_string(LiveChairs()) + " chairs, " + std::to_string(LiveRescues()) +
         " rescue objects, " + std::to_string(LiveFootball()) + " football objects");
}

// NextActivity and Recover both set playStep_ to 0, so the check starts from its count. Step 1 is
// skipped without a robot, and step 2 falls to the default, which ends the round.
void ActivitiesAutoplay::Check() {
  PlayerRobot* robot = Robot();
  switch (playStep_) {
    case 0: {
      const int chairs = LiveChairs(), rescues = LiveRescues(), football = LiveFootball(),
                pieces = LivePieces();
      const std::string counts = std::to_string(chairs) + " chairs, " + std::to_string(rescues) +
                                 " rescue objects, " + std::to_string(football) +
                                 " football objects, " + std::to_string(pieces) + " cut pieces";
      if (chairs + rescues + football + pieces > 0) {
        Log::Error("activities: left behind after the round: " + counts);
        failures_.push_back("left behind: " + counts);
      } else {
        Say("nothing left behind: " + counts);
      }
      if (!robot) {
        failures_.push_back("no robot at the end");
        playStep_ = 2;
        return;
      }
      // Is the robot still the player's? A few steps forward say so.
      mark_ = robot->transform()->position();
      Input::SetAxisValue(source_, "Vertical", 1.f);
      playStep_ = 1;
      // The forward axis stays held for these 60 frames; the next step releases it and measures
      // the distance from mark_.
      wait_ = kFps;
      return;
    }
    case 1: {
      Input::ReleaseSource(source_);
      const float moved = robot ? FlatDistance(robot->transform()->position(), mark_) : 0.f;
      char text[64];
      std::snprintf(text, sizeof text, "%.1f", moved);
      // Half a metre in that time is enough to show that the robot answers the player's input.
      if (moved < 0.5f) {
        failures_.push_back(std::string("the robot does not walk (") + text + " m in 1 s)");
      } else {
        Say(std::string("the robot walks: ") + text + " m in 1 s");
      }
      playStep_ = 2;
      return;
    }
    default:
      // Done has to come before Finish, which otherwise keeps input_ and looks for activities not
      // reached.
      stage_ = Stage::Done;
      Finish();
      return;
  }
}

// Can be called more than once: reported_ allows a single result line, and input_ is freed only
// after Done, which turns later calls and frames into no-ops.
void ActivitiesAutoplay::Finish() {
  if (!input_) return;
  Release();
  if (!reported_) {
    reported_ = true;
    std::vector<std::string> missing = failures_;
    // A run stopped early lists the current activity and those after it: stopped during Rescue, it
    // adds Rescue and Football.
    if (stage_ != Stage::Done)
      for (int a = static_cast<int>(activity_); a < static_cast<int>(Activity::Count); ++a)
        missing.push_back(std::string(Name(static_cast<Activity>(a))) +
                          " (not reached before the run ended)");
    std::string line = "activities: " + std::to_string(completed_) + " of " +
                       std::to_string(static_cast<int>(Activity::Count)) + " entered and left";
    if (!missing.empty()) {
      line += "; failed:";
      for (const std::string& m : missing) line += " " + m + ";";
      // Drops the semicolon after the last entry.
      line.pop_back();
    }
    Log::Info(line);
  }
  if (stage_ == Stage::Done) input_.reset();
}

}  // namespace sc::app
