#pragma once
// The mode of the race scene: it activates the track of the saved race level, puts the chosen
// race car and three opponents on its grid and runs the race's labels and buttons.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/packages/vehicles/AIDriver.h"
#include "engine/packages/vehicles/RaceCamera.h"
#include "engine/ui/Text.h"
#include "game/modes/Mode.h"
#include "game/race/RaceLevel.h"

namespace sc {

class RaceMode : public Mode {
  SC_OBJECT(RaceMode, Mode)

  Ref<Text> txt_Counter;
  Ref<Text> txt_BestTime;
  Ref<Text> txt_CurrentTime;
  Ref<Text> txt_Position;
  Ref<Text> txt_Lap;
  Ref<GameObject> pnl_Pause;
  Ref<GameObject> pnl_Controls;
  Ref<GameObject> pop_Gift;
  Ref<GameObject> pop_NoInternet;
  Ref<Text> pop_Gift_Name;
  std::vector<Ref<AIDriver>> opponent_resources;
  std::vector<Ref<RaceLevel>> levels;
  Ref<RaceCamera> cam;
  // Template paths of the race cars by car index, used when the catalogue lists none.
  std::vector<std::string> carTemplates;

  static void Reflect(Reflector<RaceMode>& r) {
    r.Field("txt_Counter", &RaceMode::txt_Counter)
        .Field("txt_BestTime", &RaceMode::txt_BestTime)
        .Field("txt_CurrentTime", &RaceMode::txt_CurrentTime)
        .Field("txt_Position", &RaceMode::txt_Position)
        .Field("txt_Lap", &RaceMode::txt_Lap)
        .Field("pnl_Pause", &RaceMode::pnl_Pause)
        .Field("pnl_Controls", &RaceMode::pnl_Controls)
        .Field("pop_Gift", &RaceMode::pop_Gift)
        .Field("pop_NoInternet", &RaceMode::pop_NoInternet)
        .Field("pop_Gift_Name", &RaceMode::pop_Gift_Name)
        .Field("opponent_resources", &RaceMode::opponent_resources)
        .Field("levels", &RaceMode::levels)
        .Field("cam", &RaceMode::cam)
        .Field("carTemplates", &RaceMode::carTemplates)
        .Method("Next", &RaceMode::Next)
        .Method("Restart", &RaceMode::Restart)
        .Method("Home", &RaceMode::Home)
        .Method("Skip", &RaceMode::Skip);
  }

  static RaceMode* Inst();

  ID id() const override { return ID::Race; }
  int32_t _UnlockedLevels() const override;
  void _UnlockedLevels(int32_t value) override;
  int32_t _CurrentLevel() const override;
  void _CurrentLevel(int32_t value) override;

  // The level start, then the track of the current race level with its cars.
  void Start() override;

  // The running track, or null before Start.
  RaceLevel* level() const;

  void Pause_Resume(bool pause);
  void Next();
  void Restart();
  void Home();
  // A rewarded video moves past this level; without one the no-internet pop-up shows.
  void Skip();

 private:
  GameObject* CreatePlayerCar(int car) const;
  Ref<RaceLevel> running_;
};

}  // namespace sc
