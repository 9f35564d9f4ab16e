#include "app/Autoplay.h"

#include <cmath>

#include "app/ActivitiesAutoplay.h"
#include "app/CareerAutoplay.h"
#include "app/FootballAutoplay.h"
#include "app/MenuAutoplay.h"
#include "app/PopUpAutoplay.h"
#include "app/RaceAutoplay.h"
#include "app/SettingsAutoplay.h"
#include "app/ShapesAutoplay.h"
#include "app/SoakAutoplay.h"
#include "content/Content.h"
#include "content/demo/ShapesScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace sc::app {
namespace {

// Pointer ids of the scripted fingers, well above what a real screen hands out.
constexpr int kTapPointer = 90;
constexpr int kAutoplayPointer = 91;

bool ScreenCentreOf(GameObject* obj, Vector2& centre) {
  if (!obj || !obj->activeInHierarchy()) return false;
  auto* rt = obj->GetComponent<RectTransform>();
  if (!rt) return false;
  Rect r = rt->screenRect();
  centre = Vector2{r.x + r.width / 2, r.y + r.height / 2};
  return true;
}

}  // namespace

Autoplay::Autoplay(const RunnerOptions& options)
    : autoplay_(options.autoplay),
      tapObject_(options.tapObject),
      tapFrame_(options.tapObject.empty() ? -1 : options.tapFrame),
      laterTaps_(options.laterTaps),
      source_(Input::NewSourceId()) {
  if (autoplay_ && options.play == "settings") {
    settings_ = std::make_unique<SettingsAutoplay>();
    autoplay_ = false;
  }
  if (autoplay_ && (options.play == "popups" || options.play == "popups-again")) {
    popUps_ = std::make_unique<PopUpAutoplay>(options.play == "popups-again");
    autoplay_ = false;
  }
  if (autoplay_ && options.play == "race") {
    race_ = std::make_unique<RaceAutoplay>();
    autoplay_ = false;
  }
  if (autoplay_ && options.play == "football") {
    football_ = std::make_unique<FootballAutoplay>();
    autoplay_ = false;
  }
  if (autoplay_ && options.play == "soak") {
    soak_ = std::make_unique<SoakAutoplay>();
    autoplay_ = false;
  }
  if (autoplay_ && options.play == "activities") {
    activities_ = std::make_unique<ActivitiesAutoplay>();
    autoplay_ = false;
  }
  if (autoplay_ && !options.play.empty()) {
    career_ = std::make_unique<CareerAutoplay>(options.play == "freeplay");
    autoplay_ = false;
  }
  if (autoplay_ && options.scene == content::kShapesSceneName) {
    shapes_ = std::make_unique<ShapesAutoplay>();
    autoplay_ = false;
  }
  const std::string scene = options.scene.empty() ? content::FirstScene() : options.scene;
  if (autoplay_ && (scene == "Splash" || scene == "Desert" || scene == "MainMenu")) {
    menu_ = std::make_unique<MenuAutoplay>();
    autoplay_ = false;
  }
}

Autoplay::~Autoplay() { Finish(); }

void Autoplay::Press(int pointer, Vector2 at, int frame) {
  Input::PointerDown(pointer, at);
  held_.push_back(Held{pointer, at, frame + 2});
}

void Autoplay::TapNamed(const std::string& object, int frame) {
  Vector2 centre;
  if (ScreenCentreOf(GameObject::Find(object), centre)) {
    Press(kTapPointer, centre, frame);
    ++taps_;
  } else {
    Log::Warning("--tap: no active UI object named '" + object + "' at frame " +
                 std::to_string(frame));
  }
}

void Autoplay::BeforeFrame(int frame) {
  // Fingers go up two frames after they went down: one frame shows the press, the next the
  // release, as a quick real tap does.
  for (size_t i = 0; i < held_.size();) {
    if (held_[i].releaseFrame <= frame) {
      Input::PointerUp(held_[i].pointer, held_[i].at);
      held_.erase(held_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  if (frame == tapFrame_) TapNamed(tapObject_, frame);
  for (const auto& [object, at] : laterTaps_)
    if (frame == at) TapNamed(object, frame);
  if (shapes_) shapes_->BeforeFrame(frame);
  if (menu_) menu_->BeforeFrame(frame);
  if (career_) career_->BeforeFrame(frame);
  if (race_) race_->BeforeFrame(frame);
  if (settings_) settings_->BeforeFrame(frame);
  if (popUps_) popUps_->BeforeFrame(frame);
  if (football_) football_->BeforeFrame(frame);
  if (soak_) soak_->BeforeFrame(frame);
  if (activities_) activities_->BeforeFrame(frame);
  if (!autoplay_) return;

  // A player who drives in long curves with a boost now and then, switches to the other body
  // (FIRE2) after eight seconds, walks and sprints (FIRE1 while moving), stands still and
  // shoots (FIRE1 with the stick centred), walks on and switches back: a 16-second round that
  // takes every path of a two-body scene. Every five seconds it also presses one of the
  // on-screen buttons.
  const double t = frame / 60.0;
  const double round = std::fmod(t, 16.0);
  float vertical = 0, horizontal = 0;
  bool fire = false;
  if (round < 8.0) {  // driving
    vertical = static_cast<float>(0.75 + 0.25 * std::sin(t * 0.7));
    horizontal = static_cast<float>(std::sin(t * 0.45));
    fire = std::fmod(t, 3.0) < 0.2;
  } else if (round < 11.0) {  // walking, sprinting for the last part
    vertical = 1;
    horizontal = static_cast<float>(0.6 * std::sin(t * 0.9));
    fire = round >= 9.0;
  } else if (round < 14.0) {  // standing and shooting
    fire = round >= 11.3;
  } else {  // walking again
    vertical = 0.8f;
    horizontal = -0.5f;
  }
  Input::SetAxisValue(source_, "Vertical", vertical);
  Input::SetAxisValue(source_, "Horizontal", horizontal);
  Input::SetAxisValue(source_, "Mouse X", static_cast<float>(0.2 * std::sin(t * 0.3)));
  const bool switchShape = (round >= 8.0 && round < 8.1) || round >= 15.9;
  for (auto [axis, on] : {std::pair{"Fire1", fire}, std::pair{"Fire2", switchShape}}) {
    if (on) {
      Input::SetAxisValue(source_, axis, 1);
    } else if (Input::SourceValue(source_, axis) != 0) {
      Input::ReleaseAxis(source_, axis);
    }
  }
  if (frame > 0 && frame % 300 == 150) {
    // Every five seconds: the next button of the scene, round robin.
    std::vector<Button*> buttons;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
      for (Button* b : root->GetComponentsInChildren<Button>()) buttons.push_back(b);
    }
    if (!buttons.empty()) {
      Vector2 centre;
      if (ScreenCentreOf(buttons[nextButton_++ % buttons.size()]->gameObject(), centre))
        Press(kAutoplayPointer, centre, frame);
    }
  }
}

void Autoplay::Finish() {
  for (const Held& h : held_) Input::PointerUp(h.pointer, h.at);
  held_.clear();
  Input::ReleaseSource(source_);
  if (shapes_) {
    shapes_->Finish();
    Log::Info("autoplay: shape turns that fired: " + std::to_string(shapes_->turnsThatFired()));
    shapes_.reset();
  }
  if (menu_) {
    menu_->Finish();
    menu_.reset();
  }
  if (career_) {
    career_->Finish();
    career_.reset();
  }
  if (settings_) {
    settings_->Finish();
    settings_.reset();
  }
  if (race_) {
    race_->Finish();
    race_.reset();
  }
  if (popUps_) {
    popUps_->Finish();
    popUps_.reset();
  }
  if (soak_) {
    soak_->Finish();
    soak_.reset();
  }
  if (activities_) {
    activities_->Finish();
    activities_.reset();
  }
}

}  // namespace sc::app
