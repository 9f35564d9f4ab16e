#pragma once
// The penalty game. While it runs the player's machine and the scene's screens are hidden; a
// kicker waits at the ball on the penalty spot and a goalkeeper guards the goal. The player
// drags on the screen (touch or mouse) to aim, with the flight line showing where the ball
// will go, and lets go to shoot; the arrows or the left stick aim and Space, Enter or the pad's
// A shoot. Three goals win the game, which then ends by itself; Leave (or Back) ends it at any
// time. Either way the player's machine comes back where it stood before the game.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/math/Math.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TrackPad.h"
#include "game/activities/FootballBall.h"
#include "game/activities/FootballTrajectory.h"
#include "game/activities/Goalkeeper.h"

namespace sc {

class FootballGame : public Behaviour {
  SC_OBJECT(FootballGame, Behaviour)

 public:
  static constexpr int kGoalsToWin = 3;

  Ref<FootBallPlayer> player;
  Ref<FootBall> ball;
  Ref<Goalkeeper> keeper;
  Ref<DrawTrajectory> trajectory;
  Ref<VirtualCamera> vcam;
  // The celebration shown for 3 seconds after a goal.
  Ref<GameObject> Effects;
  Ref<AudioSource> cheer;
  // The HUD.
  Ref<GameObject> hud;
  Ref<Text> txtGoals;
  Ref<Text> txtShots;
  Ref<Text> txtBanner;
  Ref<Text> txtHint;
  Ref<Button> btnLeave;
  // Scene objects the game stands in for while it runs (the pitch's own goal frame).
  std::vector<Ref<GameObject>> covered;
  // Where the ball rests, in the game's space.
  Vector3 spot{0, 0.11f, 0};

  int _score = 0;
  int shots = 0;
  // Where the player comes back; without it, where his machine stood when the game began.
  bool hasReturn = false;
  Vector3 returnPosition;
  float returnYaw = 0.f;

  static void Reflect(Reflector<FootballGame>& r);

  FootballGame() { UseHooks(kUpdate); }

  // The running game, or null.
  static FootballGame* Inst();

  // Pointer input on the aim pad, in screen pixels.
  void AimPress(Vector2 screen);
  void AimDrag(Vector2 screen);
  void AimRelease(Vector2 screen);
  // The system took the pointer away: no kick, the aim goes back to the pad's.
  void AimCancel();

  // The keyboard and gamepad aim, in reference pixels of drag.
  Vector2 padAim() const { return padAim_; }

  void Score();
  void Leave();
  bool leaving() const { return leaving_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine SpawnBall();
  Routine PlayShot();
  void ShowBanner(const char* text);
  void RefreshHud();
  void PlaceBall();

  Vector2 padAim_{0, 70};
  bool leaving_ = false;
  bool menuHidden_ = false;
};

// The full-screen drag area of the football HUD. Being a track pad it marks the HUD as a play
// screen, so the arrows and the pad's A aim and shoot instead of moving a focus ring.
class FootballAimPad : public TrackPad {
  SC_OBJECT(FootballAimPad, TrackPad)

 public:
  Ref<FootballGame> game;

  static void Reflect(Reflector<FootballAimPad>& r) { r.Field("game", &FootballAimPad::game); }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  int pointer_ = -1;
  bool held_ = false;
};

}  // namespace sc
