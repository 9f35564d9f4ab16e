// Buying a race car on the car-selection screen, against the game's own catalogue of cars.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Core.h"
#include "game/core/SavedKeys.h"
#include "game/modes/CarSelection.h"
#include "game/modes/PlayerRaceCar.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// Buys cars on a hand-wired selection screen and checks that the coin balance, the saved
// ownership, the chosen car and the two buttons agree afterwards. The fixture gives the screen an
// in-memory store and its own buttons and labels, then runs a frame before the tests reach for
// Core. Each test picks a priced car, sets the balance, shows the car and only then buys, because
// Buy takes no argument and acts on the car on show.
template <class T>
T* Add(const char* name, Transform* parent) {
  return GameObject::Create(name, parent)->AddComponent<T>();
}

class CarSelectionTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    GameObject* go = GameObject::Create("CarSelection");
    // The object stays inactive until its buttons and labels are assigned, so whatever the screen
    // does on waking finds them in place.
    go->SetActive(false);
    screen = go->AddComponent<CarSelection>();
    screen->btnBuy = Add<Button>("btnBuy", go->transform());
    screen->btn_Next = Add<Button>("btn_CarPlay", go->transform());
    screen->txtPrice = Add<Text>("txtPrice", go->transform());
    screen->txtMessage = Add<Text>("txtMessage", go->transform());
    go->SetActive(true);
    Frames(1);
    ASSERT_NE(Core::Inst(), nullptr);
  }
  void TearDown() override {
    // The store is removed last, so objects that the engine fixture tears down can still reach it.
    EngineFixture::TearDown();
    KeyValueStore::SetCurrent(nullptr);
  }

  // The first catalogue car that costs coins.
  static PlayerRaceCar* PricedCar() {
    // Null entries and free cars are skipped; the result is null if nothing is priced, so callers
    // assert on it before using it.
    for (const Ref<PlayerRaceCar>& c : Core::Inst()->RaceCars)
      if (c && c->price > 0) return c.get();
    return nullptr;
  }
  bool Offered() const { return screen->btnBuy->gameObject()->activeSelf(); }
  bool Playable() const { return screen->btn_Next->gameObject()->activeSelf(); }

  CarSelection* screen = nullptr;
};

TEST_F(CarSelectionTest, BuyingChargesOnlyWhatTheCoinsCoverAndChoosesTheCar) {
  PlayerRaceCar* car = PricedCar();
  ASSERT_NE(car, nullptr) << "the catalogue sells cars";
  const int price = car->price;
  struct Case {
    const char* what;
    int coins;
    bool owned;
    int coinsAfter;
    bool ownedAfter, chosen;
    const char* says;
  };
  const Case cases[] = {
      {"exactly enough", price, false, 0, true, true, ""},
      {"more than enough", price + 250, false, 250, true, true, ""},
      {"one coin short", price - 1, false, price - 1, false, false, "not enough coins"},
      {"no coins", 0, false, 0, false, false, "not enough coins"},
      {"owned already", 0, true, 0, true, true, ""},
      {"owned already, rich", price * 3, true, price * 3, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new store keeps the last case's saved values out; it has to be in place before the balance
    // and the car are set.
    KeyValueStore::SetCurrent(std::make_unique<MemoryStore>());
    Core::Coins(c.coins);
    car->Unlocked(c.owned);
    // The choice starts at 0, the value a refused purchase must leave behind.
    CarSelection::RaceModeCar(0);
    screen->ShowCar(car->Index);
    ASSERT_EQ(screen->ActiveCar(), car->Index);
    EXPECT_EQ(Offered(), !c.owned);

    screen->Buy();
    EXPECT_EQ(Core::Coins(), c.coinsAfter);
    EXPECT_EQ(car->Unlocked(), c.ownedAfter);
    // Reads the key itself rather than asking the car, so a flag kept only in memory would fail
    // here.
    EXPECT_EQ(KeyValueStore::Current().GetInt("RaceCarUnlocked_" + std::to_string(car->Index), 0),
              c.ownedAfter ? 1 : 0)
        << "ownership is saved";
    EXPECT_EQ(CarSelection::RaceModeCar(), c.chosen ? car->Index : 0);
    EXPECT_EQ(Playable(), c.ownedAfter) << "an owned car offers the race";
    EXPECT_EQ(Offered(), !c.ownedAfter);
    const std::string& says = screen->txtMessage->text();
    if (*c.says) {
      EXPECT_NE(says.find(c.says), std::string::npos) << says;
      EXPECT_NE(says.find(std::to_string(price)), std::string::npos) << "names the price";
    } else {
      EXPECT_EQ(says, "");
    }
  }
}

// A refused purchase leaves its reason only until another car is shown, and a second tap on a
// bought car charges nothing more.
TEST_F(CarSelectionTest, TheReasonClearsWithTheNextCarAndABoughtCarIsNotChargedTwice) {
  PlayerRaceCar* car = PricedCar();
  ASSERT_NE(car, nullptr);
  Core::Coins(car->price - 10);
  screen->ShowCar(car->Index);
  screen->Buy();
  ASSERT_NE(screen->txtMessage->text(), "");
  screen->ShowCar(0);
  EXPECT_EQ(screen->txtMessage->text(), "");

  // One charge takes price + 5 down to 5; the second Buy meets an owned car and must leave those 5
  // alone.
  Core::Coins(car->price + 5);
  screen->ShowCar(car->Index);
  screen->Buy();
  screen->Buy();
  EXPECT_EQ(Core::Coins(), 5);
  EXPECT_TRUE(car->Unlocked());
}

}  // namespace
}  // namespace sc
