#include "game/core/Loading.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/ads/Ads.h"
#include "game/core/AudioManager.h"

namespace sc {
namespace {

constexpr float kFadeStep = 0.02f;     // alpha per step, and seconds between steps
constexpr float kBarStep = 0.05f;      // seconds between bar updates
constexpr float kAdvertHold = 1.0f;    // seconds held after the advert call
constexpr float kHeldProgress = 0.9f;  // a background load's progress while activation is held

Ref<Loading>& InstRef() {
  static Ref<Loading> inst;
  return inst;
}

// The parameters outlive scenes but not the engine: a fresh engine starts with none, so a menu
// built after a reset never acts on an instruction meant for an earlier run.
class LoadParameters final : public EngineSystem {
 public:
  static LoadParameters& Get() {
    static LoadParameters* held = [] {
      auto* p = new LoadParameters();  // lives as long as the engine's system list
      Engine::AddSystem(p);
      return p;
    }();
    return *held;
  }
  void OnEngineReset() override { values.clear(); }

  std::vector<Loading::Parameter> values;
};

std::vector<Loading::Parameter>& Parameters() { return LoadParameters::Get().values; }

}  // namespace

Loading* Loading::Inst() { return InstRef().get(); }

const std::vector<Loading::Parameter>& Loading::parameters() { return Parameters(); }

void Loading::Load(SceneID TargetScene, float time, AdFormat format,
                   std::vector<Parameter> _parameters) {
  if (!InstRef()) {
    GameObject* screen = Instantiate(Resources::LoadTemplate(kTemplatePath));
    Loading* loading = screen ? screen->GetComponent<Loading>() : nullptr;
    if (!loading) {
      // Without a screen there is nothing to run the bar on; change the scene directly so the
      // player is never stuck.
      Log::Error(std::string("Loading : no loading screen in template '") + kTemplatePath +
                 "'; loading " + SceneName(TargetScene) + " without it");
      if (screen) Destroy(screen);
      Parameters() = std::move(_parameters);
      SceneManager::LoadScene(SceneName(TargetScene));
      return;
    }
    InstRef() = loading;
    SceneManager::DontDestroyOnLoad(screen);
  }
  Parameters() = std::move(_parameters);
  Loading* inst = Inst();
  inst->gameObject()->SetActive(true);
  Time::timeScale(0);
  inst->StartCoroutine(inst->Progress(TargetScene, time, format));
}

Routine Loading::Fade(float target) {
  if (!group) co_return;
  while (group && group->alpha() != target) {
    group->alpha(Mathf::MoveTowards(group->alpha(), target, kFadeStep));
    co_await WaitForSecondsRealtime{kFadeStep};
  }
}

Routine Loading::Progress(SceneID TargetScene, float time, AdFormat format) {
  if (group) group->alpha(0);
  if (sdr_progress) sdr_progress->value(0);
  if (txt_progress) txt_progress->text("0 %");
  co_await Fade(1);

  if (txt_Message) txt_Message->text("Loading...");
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(SceneName(TargetScene));
  if (op) {
    op->allowSceneActivation(false);
    float t = 0;
    while (t < time) {
      float p = op->progress();
      float value = Mathf::Round(t / time * (p / kHeldProgress) * 100.f);
      if (sdr_progress) {
        sdr_progress->value(value);
        value = sdr_progress->value();
      }
      if (txt_progress) txt_progress->text(std::to_string(static_cast<int>(value)) + " %");
      co_await WaitForSecondsRealtime{kBarStep};
      t += kBarStep;
      AudioManager::Click();
    }
    Ads::Show(format);
    co_await WaitForSecondsRealtime{kAdvertHold};
    op->allowSceneActivation(true);
  }
  // An unknown scene (already logged by the scene manager) still lifts the screen and the pause.
  co_await Fade(0);
  Time::timeScale(1);
  gameObject()->SetActive(false);
}

}  // namespace sc
