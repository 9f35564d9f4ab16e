/*
 * Plays a rescue mission from start to end as one coroutine, Run: opening scene, timed ambulance
 * drive, win or fail scene, then the city restored and the object destroyed. The shared state is
 * result: 0 while running, 1 on arrival, -1 when time runs out. The ambulance's completion
 * listener and the countdown both write it, and each does so just while it is still 0, so the
 * first to settle it wins.
 */
#include "game/activities/Rescue.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/packages/vehicles/WaypointContainer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/Manager.h"
#include "game/population/AIController.h"
#include "game/population/AIVehicle.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/RobotControls.h"

namespace sc {
namespace {

// These counts belong to the program, not to one mission, so they outlast the object that Run
// destroys.
int finished_ = 0;
int won_ = 0;

void SwitchPlayer(ShapeID shape, Vector3 pos, Vector3 rot) {
  if (PlayerController* player = PlayerController::Inst()) player->TransformTo(shape, pos, rot);
}

void Show(const Ref<GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

void Population(bool on) {
  if (AIController* ai = AIController::Inst()) ai->active = on;
}

}  // namespace

int Rescue::finished() { return finished_; }
int Rescue::won() { return won_; }

// Default stream formatting drops a zero fraction: 60 seconds reads "60", while 7.5 reads "7.5".
std::string Rescue::TimerText(float seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

void Rescue::Start() { StartCoroutine(Run()); }

void Rescue::ClearRoute() {
  // The radius is also the divisor for the sweep spacing below, so zero or less has to stop here.
  if (clearRadius <= 0.f || !ambulance || !ambulance->waypoints) return;
  std::vector<Vector3> points = ambulance->waypoints->GetPoints();
  // The route starts where the ambulance stands, so the stretch to the first waypoint is swept
  // too.
  points.insert(points.begin(), ambulance->transform()->position());
  std::vector<AIVehicle*> cars;
  auto sweep = [&](const Vector3& at) {
    for (Collider* c : Physics::OverlapSphere(at, clearRadius)) {
      auto* car = c->GetComponentInParent<AIVehicle>();
      // Neighbouring spheres overlap and a car may have several colliders; the search keeps each
      // car in the list once, so it is released once. Cars with cont set are left alone.
      if (!car || car->cont || std::find(cars.begin(), cars.end(), car) != cars.end()) continue;
      cars.push_back(car);
    }
  };
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0) {
      sweep(points[0]);
      continue;
    }
    const Vector3 from = points[i - 1], to = points[i];
    // Sweeps are at most one radius apart. Points 25 m apart with radius 10 give 3 steps, about
    // 8.3 m each. The minimum of 1 covers two equal points, where the division by steps would
    // otherwise be by zero.
    const int steps =
        std::max(1, static_cast<int>(std::ceil(Vector3::Distance(from, to) / clearRadius)));
    for (int k = 1; k <= steps; ++k) sweep(Vector3::Lerp(from, to, static_cast<float>(k) / steps));
  }
  for (AIVehicle* car : cars) car->Release(true);
}

Routine Rescue::Run() {
  GameObject* vehicles = nullptr;
  // The ambulance's parent is switched as a whole, hiding everything under it during the opening.
  // Without a parent nothing is hidden.
  if (ambulance && ambulance->transform()->parent())
    vehicles = ambulance->transform()->parent()->gameObject();

  // The opening: the player steps out of the picture while the scene sets the stakes.
  Population(false);
  if (vehicles) vehicles->SetActive(false);
  SwitchPlayer(ShapeID::None, Vector3::zero(), Vector3::zero());
  Show(InitScene, true);
  Show(timerPanel, false);
  // The opening is split so that the robot is in place just before the scene closes: with a
  // duration of 10, it appears at 9.9 seconds and the scene goes at 10.
  co_await WaitForSeconds{InitSceneDuration * 0.99f};
  if (dummyRobo)
    SwitchPlayer(ShapeID::Robot, dummyRobo->position(), dummyRobo->eulerAngles());
  else
    SwitchPlayer(ShapeID::Robot, Vector3::zero(), Vector3::zero());
  co_await WaitForSeconds{InitSceneDuration * 0.01f};

  Show(InitScene, false);
  // The robot is placed for the mission, away from whatever spot it stood in.
  if (RobotControls* pad = RobotControls::Inst())
    if (pad->btnUse) pad->btnUse->gameObject()->SetActive(false);
  if (ambulance) {
    if (VehicleController* car = ambulance->car()) car->SetCanControl(true);
    // Old listeners go first, so this mission's is the sole one, and it is attached before the
    // vehicles are switched on.
    ambulance->onComplete.RemoveAllListeners();
    Ref<Rescue> self(this);
    ambulance->onComplete.AddListener([self] {
      // Only a running mission takes the arrival: after the countdown it changes nothing.
      if (self && self->result == 0) self->result = 1;
    });
  }
  if (vehicles) vehicles->SetActive(true);
  ClearRoute();
  Show(timerPanel, true);

  // Zero is still shown for a second: starting from 2 the text reads 2, 1, 0 and the mission fails
  // after three seconds. An arrival during that last wait sets result first and still wins. A
  // negative starting time skips the loop and leads to the fail scene.
  while (_time >= 0.f && result == 0) {
    if (txt_timer) txt_timer->text(TimerText(_time));
    co_await WaitForSeconds{1.f};
    _time -= 1.f;
    if (_time < 0.f && result == 0) result = -1;
  }

  // Control is taken away on both outcomes, before the closing scene plays.
  if (ambulance)
    if (VehicleController* car = ambulance->car()) car->SetCanControl(false);
  Show(timerPanel, false);
  SwitchPlayer(ShapeID::None, Vector3::zero(), Vector3::zero());
  ++finished_;
  if (result == 1) {
    ++won_;
    Show(WinScene, true);
    co_await WaitForSeconds{WinSceneDuration};
  } else {
    Show(FailScene, true);
    co_await WaitForSeconds{FailSceneDuration};
  }

  SwitchPlayer(ShapeID::Robot, Vector3::zero(), Vector3::zero());
  co_await WaitForSeconds{1.f};
  Population(true);
  if (Manager* manager = Manager::Inst())
    if (manager->Interactables) manager->Interactables->SetActive(true);
  // Has to come last, since the steps above run in a coroutine started by this same component.
  Destroy(gameObject());
}

}  // namespace sc
