// The race scene's gift: a race won with a gift car due shows the success screen and the gift
// pop-up over it. The pop-up's OK must be what a finger there presses (the result screens are
// built after the race's own pop-ups, and a screen built later lies on top), and once it is put
// away the success screen's buttons lead on.
#include <gtest/gtest.h>

#include "game/core/Core.h"
#include "game/core/Loading.h"
#include "game/modes/PlayerRaceCar.h"
#include "game/modes/Success.h"
#include "game/race/RaceLevel.h"
#include "game/race/RaceMode.h"
#include "tests/game/ui/UiFixture.h"

namespace sc {
namespace {

class RaceGiftTest : public test::UiFixture {};

TEST_F(RaceGiftTest, TheGiftPopUpLiesOverTheSuccessScreen) {
  EnterWithPopUps("Race");
  ASSERT_TRUE(FramesUntil([] { return RaceMode::Inst() && RaceMode::Inst()->level(); }, 600));
  RaceMode* mode = RaceMode::Inst();
  RaceLevel* level = mode->level();
  const Core* core = Core::Inst();
  ASSERT_NE(core, nullptr);
  int gift = -1;
  for (size_t i = 0; i < core->RaceCars.size() && gift < 0; ++i)
    if (PlayerRaceCar* car = core->RaceCars[i].get(); car && car->Index != 0 && !car->Unlocked())
      gift = static_cast<int>(i);
  ASSERT_GE(gift, 0) << "a fresh installation has a race car still to give";

  // What the end of a won race does when its level gives a car.
  ASSERT_NE(Success::Show(1000, 1), nullptr);
  level->_GiftCar = gift;
  level->GiftCar();
  Frames(1);
  ASSERT_TRUE(mode->pop_Gift->activeInHierarchy());

  Tap("btn_GiftOk");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(mode->pop_Gift->activeSelf());
  EXPECT_EQ(Shown(), Panel::ID::Success);
  Tap("btn_SuccessHome");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Loading::Inst() && Loading::Inst()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace sc
