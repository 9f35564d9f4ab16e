// Scaffolding scenes for looking at the activities at work (screenshots, trailers). Each loads
// the gameplay scene and walks the player's robot onto an activity's spot and uses it as the
// spot's video reward would, without the video:
// "ChairsShowcase" takes the blade chair, lines a few of the city's props up ahead and drives
// into them with the same throttle axis a pad or keyboard feeds; "RescueShowcase" starts the
// rescue mission.
#include <algorithm>
#include <string>
#include <vector>

#include "content/activities/Chairs.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/activities/ChairBlade.h"
#include "game/activities/CuttingChair.h"
#include "game/activities/RandomInteractable.h"
#include "game/combat/Effects.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerRobot.h"

namespace sc::content {
namespace {

// Lives in the gameplay scene: waits for the chair, lines up the props and holds the throttle.
class ShowcaseDriver : public Behaviour {
  SC_OBJECT(ShowcaseDriver, Behaviour)

 public:
  ShowcaseDriver() { UseHooks(kUpdate); }

  void Update() override {
    auto* chair = dynamic_cast<CuttingChair*>(PlayerController::active());
    if (!chair || !chair->car || !chair->car->canControl) return;
    if (!lined_) {
      LineUp(*chair->transform());
      lined_ = true;
      source_ = Input::NewSourceId();
      started_ = Time::time();
    }
    const float t = Time::time() - started_;
    Input::SetAxisValue(source_, "Vertical", t < 8.f ? 0.4f : 0.f);
    if (!reported_)
      if (auto* blade = chair->GetComponentInChildren<ChairBlade>(); blade && blade->cuts() > 0) {
        Log::Info("ChairsShowcase : first cut at frame " + std::to_string(Time::frameCount()));
        reported_ = true;
      }
  }

  void OnDestroy() override {
    if (source_) Input::SetAxisValue(source_, "Vertical", 0.f);
  }

 private:
  // The nearest small props that strikes reach, stood in a loose row ahead of the chair, a
  // little to the sides so that the camera behind it sees them go.
  static void LineUp(const Transform& chair) {
    struct Near {
      GameObject* go;
      float d;
    };
    std::vector<Near> props;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
      for (Effects* fx : root->GetComponentsInChildren<Effects>()) {
        GameObject* go = fx->gameObject();
        const std::string& n = go->name();
        const float d = Vector3::Distance(go->transform()->position(), chair.position());
        if (n == "Bin" || n == "Bench" || n == "Hydrant") props.push_back({go, d});
      }
    auto nearest = [](const Near& a, const Near& b) { return a.d < b.d; };
    std::sort(props.begin(), props.end(), nearest);
    std::vector<GameObject*> row;
    for (size_t k = 0; k < props.size() && row.size() < 4; ++k) row.push_back(props[k].go);
    const float sides[] = {1.1f, -1.0f, 0.9f, -0.8f};
    for (size_t k = 0; k < row.size(); ++k) {
      const Vector3 at =
          chair.position() + chair.forward() * (4.5f + 3.5f * k) + chair.right() * sides[k];
      row[k]->transform()->SetPositionAndRotation({at.x, chair.position().y, at.z},
                                                  chair.rotation());
      if (auto* body = row[k]->GetComponent<Rigidbody>()) body->velocity(Vector3::zero());
    }
  }

  bool lined_ = false;
  bool reported_ = false;
  int source_ = 0;
  float started_ = 0.f;
};

// Survives the change to the gameplay scene, uses the activity's spot, then leaves the rest to
// the driver (for the blade chair) or to the activity itself.
class ShowcaseDirector : public Behaviour {
  SC_OBJECT(ShowcaseDirector, Behaviour)

 public:
  RandomInteractable::InteractableType activity = RandomInteractable::InteractableType::BladeChair;

  ShowcaseDirector() { UseHooks(kUpdate); }

  void Update() override {
    if (!loading_) {
      SceneManager::DontDestroyOnLoad(gameObject());
      SceneManager::LoadScene("Gameplay");
      loading_ = true;
      return;
    }
    auto* robot = dynamic_cast<PlayerRobot*>(PlayerController::active());
    if (!robot || Time::timeSinceLevelLoad() < 1.5f) return;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
      for (auto* spot : root->GetComponentsInChildren<RandomInteractable>()) {
        if (spot->activityType != activity) continue;
        robot->transform()->position(spot->transform()->position() + Vector3(0.f, 0.2f, 0.f));
        spot->Use();
        if (activity == RandomInteractable::InteractableType::BladeChair)
          GameObject::Create("ShowcaseDriver")->AddComponent<ShowcaseDriver>();
        Destroy(gameObject());
        return;
      }
  }

 private:
  bool loading_ = false;
};

}  // namespace

void RegisterChairsShowcase() {
  SceneManager::AddToBuild("ChairsShowcase", [](Scene&) {
    GameObject::Create("ShowcaseDirector")->AddComponent<ShowcaseDirector>();
  });
  SceneManager::AddToBuild("RescueShowcase", [](Scene&) {
    GameObject::Create("ShowcaseDirector")->AddComponent<ShowcaseDirector>()->activity =
        RandomInteractable::InteractableType::RescueMission;
  });
}

}  // namespace sc::content
