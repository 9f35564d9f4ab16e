/*
 * Runs the opening as one coroutine that plays the cutscenes in turn, while Update polls for pause
 * and skip and fades the caption. The natural end and Skip both go through Finish, whose finished_
 * flag lets the menu load start only once and tells the waiting coroutine to stop. Pausing works
 * through the global time scale, so each way out of a pause has to set it back to 1.
 */
#include "game/combat/CutsceneManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "game/combat/CameraShake.h"
#include "game/core/Loading.h"
#include "game/core/Menu.h"
#include "game/ui/Panel.h"

namespace sc {
namespace {

Ref<CutsceneManager>& InstRef() {
  static Ref<CutsceneManager> inst;
  return inst;
}

constexpr const char* kSubmitButton = "Submit";
constexpr const char* kFireButton = "Fire1";
// A caption fades in or out in a quarter of a second.
constexpr float kCaptionFade = 4.f;

bool LoadingShown() {
  Loading* loading = Loading::Inst();
  return loading && loading->gameObject()->activeSelf();
}

}  // namespace

CutsceneManager::CutsceneManager() { UseHooks(kUpdate); }

CutsceneManager* CutsceneManager::Inst() { return InstRef().get(); }

void CutsceneManager::Awake() {
  Behaviour::Awake();
  InstRef() = this;
  for (const char* axis : {Menu::kBackButton, Menu::kPauseButton, kSubmitButton, kFireButton})
    Input::RegisterAxis(axis);
}

void CutsceneManager::Start() {
  Behaviour::Start();
  // Wired here rather than in Awake: a builder sets the references after adding the component.
  if (btn_Skip)
    btn_Skip->onClick.AddListener([self = Ref<CutsceneManager>(this)] {
      // The button's listener holds a Ref and tests it, since a click may come when the manager is
      // gone.
      if (self) self->Skip();
    });
  if (pnl_Paused) pnl_Paused->SetActive(false);
  if (txt_Caption) txt_Caption->text("");
  if (grp_Caption) grp_Caption->alpha(0.f);
  // Each cutscene waits for its turn.
  for (const auto& d : Cutscenes)
    if (d) d->gameObject()->SetActive(false);
  StartCoroutine(Intro());
}

// The time scale is global and outlives this object; left at 0 it would freeze the next scene.
void CutsceneManager::OnDestroy() {
  // The opening may end by leaving the scene while paused.
  if (paused_) Time::timeScale(1.f);
  Behaviour::OnDestroy();
}

Routine CutsceneManager::Intro() {
  for (size_t i = 0; i < Cutscenes.size(); ++i) {
    Ref<PlayableDirector> director = Cutscenes[i];
    if (!director) continue;
    // Empty slots are passed over but keep their index: with slot 1 empty, current_ goes from 0 to
    // 2.
    current_ = static_cast<int>(i);
    Log::Info("Cutscene : " + director->gameObject()->name() + " begins");
    director->gameObject()->SetActive(true);
    director->extrapolationMode = DirectorWrapMode::None;
    director->Play();
    // The wait also ends when the director is destroyed, so a removed cutscene cannot hang the
    // opening.
    co_await WaitUntil{[director] { return !director || !director->active(); }};
    // After a skip the loop must end here, or it would activate the next cutscene behind the
    // loading screen.
    if (finished_) co_return;
    if (director) {
      Log::Info("Cutscene : " + director->gameObject()->name() + " ends");
      director->gameObject()->SetActive(false);
    }
  }
  current_ = -1;
  Finish();
}

void CutsceneManager::Finish() {
  if (finished_) return;
  // Set before the load is requested, so a later call returns at the guard above.
  finished_ = true;
  ShowCaption("");
  Loading::Load(SceneID::MainMenu, 2.5f, AdFormat::NONE,
                {Loading::Parameter{Loading::Parameter::Type::Panel,
                                    static_cast<int32_t>(Panel::ID::PlayerAssembly), "Tutorial"}});
}

void CutsceneManager::Skip() {
  if (finished_ || LoadingShown()) return;
  skipped_ = true;
  Log::Info("Cutscene : opening skipped");
  // Finish first, so the stopped director's waiting routine finds the opening over.
  Finish();
  for (const auto& d : Cutscenes)
    if (d && d->active()) d->Stop();
  current_ = -1;
  // The opening can be skipped while paused; this brings the time scale back to 1 and hides the
  // pause panel.
  if (paused_) Pause(false);
}

void CutsceneManager::Pause(bool value) {
  if (paused_ == value) return;
  // Only pausing is refused here. Resuming has to pass even when finished_ is set, because Skip
  // calls Pause(false) after Finish.
  if (value && (finished_ || LoadingShown())) return;
  paused_ = value;
  Time::timeScale(value ? 0.f : 1.f);
  if (pnl_Paused) pnl_Paused->SetActive(value);
}

void CutsceneManager::Update() {
  if (!finished_ && !LoadingShown()) {
    // Pause is tested first, so a frame with both pause and a skip button pressed only toggles the
    // pause.
    if (Input::GetButtonDown(Menu::kPauseButton))
      Pause(!paused_);
    else if (Input::GetButtonDown(Menu::kBackButton) || Input::GetButtonDown(kSubmitButton) ||
             Input::GetButtonDown(kFireButton))
      Skip();
  }
  if (grp_Caption) {
    const float a = grp_Caption->alpha();
    if (a != captionTarget_) {
      // Unscaled time keeps the fade moving during a pause. A frame of 0.02 s moves alpha by 0.08,
      // and the min and max below stop it exactly on the target, which ends the stepping.
      const float step = kCaptionFade * Time::unscaledDeltaTime();
      grp_Caption->alpha(a < captionTarget_ ? std::min(captionTarget_, a + step)
                                            : std::max(captionTarget_, a - step));
    }
  }
}

void CutsceneManager::ShowCaption(std::string text) {
  // Only the target is set here; Update moves the alpha towards it over the following frames.
  captionTarget_ = text.empty() ? 0.f : 1.f;
  // The old line fades out with its words; a new one replaces it at once.
  if (!text.empty() && txt_Caption) {
    txt_Caption->text(std::move(text));
    if (grp_Caption) grp_Caption->alpha(0.f);
  }
  // With no group to fade, the words themselves have to be cleared to take the caption away.
  if (!grp_Caption && txt_Caption && captionTarget_ == 0.f) txt_Caption->text("");
}

void CutsceneManager::SetSkybox(int index) {
  // Checked as a signed int before the cast to size_t, which would turn -1 into a huge index. With
  // three skies, 0 to 2 pass.
  if (index < 0 || index >= static_cast<int>(skies.size())) {
    Log::Warning("CutsceneManager : no sky " + std::to_string(index) + " (there are " +
                 std::to_string(skies.size()) + ")");
    return;
  }
  const Sky& s = skies[static_cast<size_t>(index)];
  RenderSettings::skyboxTop(s.top);
  RenderSettings::skyboxHorizon(s.horizon);
  RenderSettings::skyboxBottom(s.bottom);
  RenderSettings::fog(true);
  RenderSettings::fogMode(FogMode::Linear);
  RenderSettings::fogColor(s.fog);
  RenderSettings::fogStartDistance(s.fogStart);
  RenderSettings::fogEndDistance(s.fogEnd);
  RenderSettings::ambientLight(s.ambient);
}

void CutsceneManager::ShakeCamera(float seconds) { CameraShake::Shake(seconds); }

void CutsceneManager::Cue(std::string name) { Log::Info("Cutscene : cue " + name); }

}  // namespace sc
