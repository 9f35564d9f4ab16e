#pragma once
// The opening of a first run, in the Desert scene: its cutscenes (timelines) play one after
// the other, then the main menu loads with the assembly screen open on its walkthrough
// ("Tutorial"). A tap anywhere (btn_Skip), Escape / the phone's back key / the pad's Back,
// Enter or the pad's A skips the whole opening straight to that load; the load happens once
// however the opening ends. "Pause" (P, the pad's Start) freezes the opening at time scale 0
// and resumes it; a focus loss holds the timelines still (PlayableDirector does that itself).
//
// The timelines talk back through their signals and caption tracks: ShowCaption(text),
// SetSkybox(index into `skies`), ShakeCamera(seconds) and Cue(name), which logs the beat.
#include <string>
#include <vector>

#include "engine/animation/PlayableDirector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace sc {

class CutsceneManager : public Behaviour {
  SC_OBJECT(CutsceneManager, Behaviour)

  // A look of the sky, fog and ambient light the timelines switch between.
  struct Sky {
    Color top, horizon, bottom, fog, ambient;
    float fogStart = 60.f, fogEnd = 600.f;

    static void Reflect(Reflector<Sky>& r) {
      r.Field("top", &Sky::top)
          .Field("horizon", &Sky::horizon)
          .Field("bottom", &Sky::bottom)
          .Field("fog", &Sky::fog)
          .Field("ambient", &Sky::ambient)
          .Field("fogStart", &Sky::fogStart)
          .Field("fogEnd", &Sky::fogEnd);
    }
  };

  CutsceneManager();

  // Played in order; each object is activated when its turn comes.
  std::vector<Ref<PlayableDirector>> Cutscenes;
  Ref<Button> btn_Skip;
  Ref<Text> txt_Caption;
  // Fades the caption in and out (may be absent: the caption then just appears).
  Ref<CanvasGroup> grp_Caption;
  // Shown while the opening is paused.
  Ref<GameObject> pnl_Paused;
  std::vector<Sky> skies;

  static void Reflect(Reflector<CutsceneManager>& r) {
    r.Field("Cutscenes", &CutsceneManager::Cutscenes)
        .Field("btn_Skip", &CutsceneManager::btn_Skip)
        .Field("txt_Caption", &CutsceneManager::txt_Caption)
        .Field("grp_Caption", &CutsceneManager::grp_Caption)
        .Field("pnl_Paused", &CutsceneManager::pnl_Paused)
        .Field("skies", &CutsceneManager::skies);
    r.Method("ShowCaption", &CutsceneManager::ShowCaption)
        .Method("SetSkybox", &CutsceneManager::SetSkybox)
        .Method("ShakeCamera", &CutsceneManager::ShakeCamera)
        .Method("Cue", &CutsceneManager::Cue)
        .Method("Skip", &CutsceneManager::Skip);
  }

  // The manager of the current scene, or null.
  static CutsceneManager* Inst();

  void ShowCaption(std::string text);
  // An index outside `skies` is reported and changes nothing.
  void SetSkybox(int index);
  void ShakeCamera(float seconds);
  void Cue(std::string name);
  // Ends the opening now and loads the main menu (once; nothing while a loading screen is up).
  void Skip();
  void Pause(bool value);

  bool paused() const { return paused_; }
  bool finished() const { return finished_; }
  bool skipped() const { return skipped_; }
  // The cutscene playing now (its index in Cutscenes), -1 before the first and after the last.
  int current() const { return current_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine Intro();
  void Finish();

  float captionTarget_ = 0.f;
  int current_ = -1;
  bool paused_ = false;
  bool finished_ = false;
  bool skipped_ = false;
};

}  // namespace sc
