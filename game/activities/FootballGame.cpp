/*
 * Runs a penalty game from setup to leaving. Start puts away the player's body and the covered
 * objects, places the ball and launches SpawnBall, which loops over shots until _score reaches
 * kGoalsToWin. Update and the aim pad both lead to the ball's kick; PlayShot then watches the
 * flight, shows the result and places the ball again. Score arrives on its own two seconds after a
 * goal and raises _score, which PlayShot waits for. Leave brings back what Start put away and
 * destroys the game.
 */
#include "game/activities/FootballGame.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Text.h"
#include "game/activities/FootballBall.h"
#include "game/activities/FootballTrajectory.h"
#include "game/activities/Goalkeeper.h"
#include "game/core/Menu.h"
#include "game/shapes/PlayerController.h"

namespace sc {
namespace {

Ref<FootballGame> g_game;

// Keyboard and gamepad aim speed, reference pixels of drag per second at full stick.
constexpr float kAimSideSpeed = 150.f;
constexpr float kAimPowerSpeed = 110.f;
// A missed or saved shot is over once the ball has (nearly) stopped, or after this long.
constexpr float kShotTimeout = 5.f;

// The Ref is taken by value so the coroutine holds its own, and it is tested after the wait
// because the object may be gone by then.
Routine HideLater(Ref<GameObject> obj, float seconds) {
  co_await WaitForSeconds{seconds};
  if (obj) obj->SetActive(false);
}

}  // namespace

void FootballGame::Reflect(Reflector<FootballGame>& r) {
  r.Field("player", &FootballGame::player)
      .Field("ball", &FootballGame::ball)
      .Field("keeper", &FootballGame::keeper)
      .Field("trajectory", &FootballGame::trajectory)
      .Field("vcam", &FootballGame::vcam)
      .Field("Effects", &FootballGame::Effects)
      .Field("cheer", &FootballGame::cheer)
      .Field("hud", &FootballGame::hud)
      .Field("txtGoals", &FootballGame::txtGoals)
      .Field("txtShots", &FootballGame::txtShots)
      .Field("txtBanner", &FootballGame::txtBanner)
      .Field("txtHint", &FootballGame::txtHint)
      .Field("btnLeave", &FootballGame::btnLeave)
      .Field("spot", &FootballGame::spot);
  // The ball invokes Score by its name, so this string must match the one used there.
  r.Method("Score", &FootballGame::Score).Method("Leave", &FootballGame::Leave);
}

FootballGame* FootballGame::Inst() { return g_game.get(); }

void FootballGame::Awake() {
  Behaviour::Awake();
  g_game = this;
  Input::RegisterAxis(Menu::kBackButton);
}

void FootballGame::Start() {
  Behaviour::Start();
  // Remembers that this game hid the menu, so Leave shows it again only in that case.
  if (Menu* menu = Menu::Inst(); menu && menu->gameObject()->activeSelf()) {
    menu->gameObject()->SetActive(false);
    menuHidden_ = true;
  }
  if (PlayerController* pc = PlayerController::Inst()) {
    // A return place set beforehand wins. Otherwise it is read from the active body, which must
    // happen before the change to ShapeID::None below.
    if (!hasReturn) {
      if (Player* body = PlayerController::active()) {
        returnPosition = body->transform()->position();
        returnYaw = body->transform()->eulerAngles().y;
        hasReturn = true;
      }
    }
    pc->TransformTo(ShapeID::None, Vector3::zero(), Vector3::zero());
  }
  for (const Ref<GameObject>& obj : covered)
    if (obj) obj->SetActive(false);
  if (keeper) keeper->ball = ball;
  if (ball) ball->game = this;
  if (player) player->shoot = ball;
  if (Effects) Effects->SetActive(false);
  if (btnLeave) {
    // The listener holds a Ref and tests it, so a click after the game is gone does nothing.
    Ref<FootballGame> self(this);
    btnLeave->onClick.AddListener([self] {
      if (self) self->Leave();
    });
  }
  if (vcam) vcam->Prioritize();
  PlaceBall();
  ShowBanner("");
  RefreshHud();
  StartCoroutine(SpawnBall());
  Log::Info("FootballGame : started");
}

void FootballGame::OnDestroy() {
  // Cleared only while it still points here, so a newer game that has already registered itself
  // stays reachable.
  if (g_game.get() == this) g_game = nullptr;
  // The HUD is a canvas of its own at the scene's root.
  if (hud) Destroy(hud.get());
  Behaviour::OnDestroy();
}

// ResetAt must come before Preview, which ignores a ball whose kick or isShoot is still set. The
// kicker is given the ball again because its last strike cleared the reference.
void FootballGame::PlaceBall() {
  if (!ball) return;
  ball->ResetAt(transform()->TransformPoint(spot), transform()->rotation());
  if (keeper) keeper->Ready();
  if (player) player->shoot = ball;
  ball->Preview(padAim_);
}

void FootballGame::Update() {
  if (leaving_) return;
  if (Input::GetButtonDown(Menu::kBackButton)) {
    Leave();
    return;
  }
  FootBall* b = ball.get();
  // The stick and fire buttons rest while a pointer drag, a run-up or a shot is under way.
  if (!b || b->isShoot || b->kick || b->dragging) return;
  const float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
  if (h != 0.f || v != 0.f) {
    // Unscaled time keeps the aim speed independent of the time scale. Half a second at full stick
    // moves the aim by 75 sideways and 55 in power.
    const float dt = Time::unscaledDeltaTime();
    padAim_.x =
        std::clamp(padAim_.x + h * kAimSideSpeed * dt, -FootBall::kMaxDrag, FootBall::kMaxDrag);
    // The lower bound is kMinDrag, so an aim set here is long enough to count as a kick.
    padAim_.y =
        std::clamp(padAim_.y + v * kAimPowerSpeed * dt, FootBall::kMinDrag, FootBall::kMaxDrag);
    b->Preview(padAim_);
  }
  if (Input::GetButtonDown("Fire1") || Input::GetButtonDown("Submit")) {
    // This path does not go through the ball's Release, so it sets the lock itself, before the
    // run-up begins.
    b->kick = true;
    if (player) {
      player->shoot = b;
      player->Kick(padAim_);
    } else {
      b->Shoot(padAim_);
    }
  }
}

void FootballGame::AimPress(Vector2 screen) {
  if (ball && !leaving_) ball->Press(screen);
}
void FootballGame::AimDrag(Vector2 screen) {
  if (ball && !leaving_) ball->DragTo(screen);
}
void FootballGame::AimRelease(Vector2 screen) {
  if (ball && !leaving_) ball->Release(screen);
}

// Drops the drag without a shot and returns the preview to the pad's aim. Once a kick has begun
// there is nothing left to cancel.
void FootballGame::AimCancel() {
  if (!ball || ball->kick || ball->isShoot) return;
  ball->dragging = false;
  ball->Preview(padAim_);
}

// Each pass counts one shot. PlayShot has to reset the ball before the next pass, or isShoot would
// still be true and the same shot would count again.
Routine FootballGame::SpawnBall() {
  while (_score < kGoalsToWin) {
    co_await WaitUntil{[this] { return ball && ball->isShoot; }};
    ++shots;
    RefreshHud();
    co_await PlayShot();
  }
  ShowBanner("YOU WIN!");
  if (txtHint) txtHint->text("Three goals - well played!");
  co_await WaitForSeconds{3.f};
  Leave();
}

Routine FootballGame::PlayShot() {
  // Speed is tested only after 1.2 s, so a ball that has just been struck is not taken for one
  // that has stopped. After that, a speed under 0.6 ends the shot, as does the timeout.
  co_await WaitUntil{[this] {
    FootBall* b = ball.get();
    if (!b || b->goal) return true;
    const float t = b->timeSinceShot();
    const float speed = b->rb ? b->rb->velocity().magnitude() : 0.f;
    return t > kShotTimeout || (t > 1.2f && speed < 0.6f);
  }};
  if (!ball) co_return;
  if (ball->goal) {
    ShowBanner("GOAL!");
    // Score() comes 2 seconds after the ball went in.
    const int before = _score;
    // Waiting for the rise makes sure the win check below sees the new score.
    co_await WaitUntil{[this, before] { return _score > before; }};
    co_await WaitForSeconds{1.f};
  } else {
    ShowBanner(ball->saved ? "SAVED!" : "MISSED");
    co_await WaitForSeconds{1.5f};
  }
  // After the winning goal the ball stays where it is, and SpawnBall replaces the banner.
  if (_score >= kGoalsToWin) co_return;
  ShowBanner("");
  PlaceBall();
}

void FootballGame::Score() {
  if (player) player->Cheer();
  if (Effects) {
    Effects->SetActive(true);
    StartCoroutine(HideLater(Effects, 3.f));
  }
  if (cheer) cheer->Play();
  // This is the step that lets the waiting PlayShot go on.
  ++_score;
  RefreshHud();
}

void FootballGame::ShowBanner(const char* text) {
  if (!txtBanner) return;
  txtBanner->text(text);
  // An empty string hides the banner's object, which is how callers clear it.
  txtBanner->gameObject()->SetActive(text && *text);
}

void FootballGame::RefreshHud() {
  if (txtGoals) txtGoals->text(std::to_string(_score) + " / " + std::to_string(kGoalsToWin));
  if (txtShots) txtShots->text("Shots " + std::to_string(shots));
}

void FootballGame::Leave() {
  // The button, the back key and the end of SpawnBall can each call this; only the first call gets
  // through, and the flag also stops further aiming.
  if (leaving_) return;
  leaving_ = true;
  if (Menu* menu = Menu::Inst(); menu && menuHidden_) menu->gameObject()->SetActive(true);
  for (const Ref<GameObject>& obj : covered)
    if (obj) obj->SetActive(true);
  if (PlayerController* pc = PlayerController::Inst()) {
    // Going back to ShapeID::None would leave the player without a shape, so Robot stands in.
    const ShapeID shape = pc->shape != ShapeID::None ? pc->shape : ShapeID::Robot;
    // Without a recorded return place, the player appears at the game's own position with a yaw of
    // 0.
    const Vector3 at = hasReturn ? returnPosition : transform()->position();
    pc->TransformTo(shape, at, Vector3{0, hasReturn ? returnYaw : 0.f, 0});
  }
  if (hud) hud->SetActive(false);
  Log::Info("FootballGame : left after " + std::to_string(shots) + " shots, " +
            std::to_string(_score) + " goals");
  Destroy(gameObject());
}

// --- FootballAimPad ---

void FootballAimPad::OnPointerDown(const PointerEvent& event) {
  TrackPad::OnPointerDown(event);
  // The first pointer owns the aim until it lifts; a second finger neither restarts the drag nor
  // ends it.
  if (held_) return;
  held_ = true;
  pointer_ = event.pointerId;
  if (game) game->AimPress(event.position);
}

void FootballAimPad::OnPointerDrag(const PointerEvent& event) {
  if (!held_ || event.pointerId != pointer_) return;
  if (game) game->AimDrag(event.position);
}

void FootballAimPad::OnPointerUp(const PointerEvent& event) {
  TrackPad::OnPointerUp(event);
  if (!held_ || event.pointerId != pointer_) return;
  // Freed before the game is tested, so the pad can take a new pointer even when no game is set.
  held_ = false;
  if (!game) return;
  // A canceled touch is not a release by the player, so it must not shoot.
  if (event.canceled)
    game->AimCancel();
  else
    game->AimRelease(event.position);
}

}  // namespace sc
