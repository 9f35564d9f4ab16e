// A small demo scene that exercises the frame loop until the game's own scenes exist: a ring
// of spinning props, a routine that drops a new prop every second (and retires old ones), and
// a counter saved to the store.
#include <string>

#include "content/Content.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Instantiate.h"
#include "engine/services/KeyValueStore.h"

namespace sc::content {
namespace {

class Spinner : public Behaviour {
  SC_OBJECT(Spinner, Behaviour)
  float degreesPerSecond = 90;
  Spinner() { UseHooks(kUpdate); }
  void Update() override {
    transform()->Rotate(Vector3{0, degreesPerSecond * Time::deltaTime(), 0});
  }
  static void Reflect(Reflector<Spinner>& r) { r.Field("degreesPerSecond", &Spinner::degreesPerSecond); }
};

class Dropper : public Behaviour {
  SC_OBJECT(Dropper, Behaviour)
  int dropped = 0;
  void Start() override { StartCoroutine(DropEverySecond()); }
  Routine DropEverySecond() {
    for (;;) {
      co_await WaitForSeconds{1.0};
      GameObject* prop = Instantiate(Resources::Load<GameObject>("Demo/Prop"));
      if (!prop) co_return;
      prop->transform()->position(Vector3{float(dropped % 10), 5, 0});
      Destroy(prop, 5.f);
      ++dropped;
      KeyValueStore::Current().SetInt("DemoDrops", KeyValueStore::Current().GetInt("DemoDrops") + 1);
    }
  }
};

GameObject* BuildProp() {
  GameObject* prop = GameObject::Create("Prop");
  prop->AddComponent<Spinner>()->degreesPerSecond = 180;
  return prop;
}

void BuildDemo(Scene&) {
  GameObject* ring = GameObject::Create("Ring");
  for (int i = 0; i < 24; ++i) {
    GameObject* post = GameObject::Create("Post" + std::to_string(i), ring->transform());
    post->transform()->localPosition(Quaternion::Euler(0, 15.f * i, 0) * Vector3{0, 0, 20});
    post->AddComponent<Spinner>();
  }
  GameObject::Create("Director")->AddComponent<Dropper>();
}

}  // namespace

void RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  Resources::RegisterTemplate("Demo/Prop", &BuildProp);
  SceneManager::AddToBuild("Demo", &BuildDemo);
}

const char* FirstScene() { return "Demo"; }

}  // namespace sc::content
