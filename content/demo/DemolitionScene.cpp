/*
 * Plays the gameplay scene from a script object that outlives the scene it was built in.
 * BuildDemolition creates the object, and its Start loads "Gameplay" in Career mode. Update waits
 * for a mode, a player and a camera, then runs a clock that triggers StrikeInView twice. The
 * object destroys itself after 30 s on that clock, or when an unrelated scene becomes active.
 */
#include "content/demo/DemolitionScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Effects.h"
#include "game/modes/Mode.h"
#include "game/shapes/PlayerController.h"

namespace sc::content {
namespace {

class DemolitionScript : public Behaviour {
  SC_OBJECT(DemolitionScript, Behaviour)

  DemolitionScript() { UseHooks(kUpdate); }

  void Start() override {
    // Must come before LoadScene, or the script would be lost with its own scene.
    SceneManager::DontDestroyOnLoad(gameObject());
    Mode::current = Mode::ID::Career;
    SceneManager::LoadScene("Gameplay");
  }

  void Update() override {
    // Gone with the level: another scene replaced it.
    const std::string& scene = SceneManager::GetActiveScene().name();
    if (scene != kDemolitionSceneName && scene != "Gameplay") {
      Destroy(gameObject());
      return;
    }
    // The clock stands still until all three exist, so the strike times count from then;
    // StrikeInView also relies on the camera checked here.
    if (!Mode::Inst() || !PlayerController::active() || !Camera::main()) return;
    const float before = clock_;
    clock_ += Time::unscaledDeltaTime();
    // Comparing the clock before and after the step fires each strike once, even when a frame
    // jumps over the mark, as from 0.98 to 1.03.
    if (before < 1.f && clock_ >= 1.f) StrikeInView(1);
    if (before < 5.f && clock_ >= 5.f) StrikeInView(3);
    if (clock_ > 30.f) Destroy(gameObject());
  }

 private:
  // Strikes the `count` unbroken buildings nearest the middle of the view (near and in front
  // first).
  static void StrikeInView(int count) {
    GameObject* group = GameObject::Find("Buildings");
    if (!group) return;
    const Transform* eye = Camera::main()->transform();
    struct Candidate {
      float score;
      DamageManager* dm;
    };
    std::vector<Candidate> candidates;
    Transform* t = group->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      Transform* b = t->GetChild(i);
      auto* dm = b->GetComponent<DamageManager>();
      // An enabled impact record: struck already, its death on the way.
      const Effects* fx = b->GetComponent<Effects>();
      if (!dm || !dm->alive() || !fx || fx->enabled()) continue;
      const Vector3 to = b->position() - eye->position();
      const float distance = to.magnitude();
      if (distance < 1.f) continue;
      const float facing = Vector3::Dot(eye->forward(), to / distance);
      // Lower is better. Straight ahead counts the distance once, directly behind three times: 40
      // m ahead scores 40 and beats 20 m behind at 60.
      candidates.push_back({distance * (2.f - facing), dm});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    const Player* player = PlayerController::active();
    for (int i = 0; i < count && i < static_cast<int>(candidates.size()); ++i) {
      DamageManager* dm = candidates[i].dm;
      // The owner is set before the force is applied, so it is already in place when the strike is
      // handled.
      if (auto* fx = dm->GetComponent<Effects>(); fx && player)
        fx->owner = player->GetComponentInChildren<Collider>();
      dm->ApplyForce(Vector3::zero(), 3);
    }
  }

  float clock_ = 0;
};

void BuildDemolition(Scene&) {
  GameObject::Create("DemolitionScript")->AddComponent<DemolitionScript>();
}

}  // namespace

void RegisterDemolitionScene() { SceneManager::AddToBuild(kDemolitionSceneName, &BuildDemolition); }

}  // namespace sc::content
