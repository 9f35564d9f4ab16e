// A pad root stays inside the screen's safe area, on every screen shape and as the area moves.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/shapes/SafeArea.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class SafeAreaTest : public test::EngineFixture {
 protected:
  void TearDown() override {
    SetScreen(1280, 720);
    Screen::ResetSafeArea();
    EngineFixture::TearDown();
  }

  static void SetScreen(int w, int h) {
    Screen::SetResolution(w, h);
    Canvas::screenSize(Vector2{static_cast<float>(w), static_cast<float>(h)});
  }

  // A canvas, a full-screen screen object under it and a pad root kept in the safe area.
  static RectTransform* PadRoot() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* screen = GameObject::Create("Gameplay", canvas->transform());
    screen->AddComponent<RectTransform>()->SetStretched();
    GameObject* pad = GameObject::Create("Pad", screen->transform());
    auto* rt = pad->AddComponent<RectTransform>();
    rt->SetAnchored(Vector2{0.5f, 0.5f}, Vector2::zero(), Vector2{10, 10});
    pad->AddComponent<SafeArea>();
    return rt;
  }

  static void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 0.5f);
    EXPECT_NEAR(got.y, want.y, 0.5f);
    EXPECT_NEAR(got.width, want.width, 0.5f);
    EXPECT_NEAR(got.height, want.height, 0.5f);
  }
};

TEST_F(SafeAreaTest, ThePadRootCoversExactlyTheSafeArea) {
  struct Case {
    const char* name;
    int width, height;
    Rect safe;  // set when its width is above 0
  } cases[] = {
      {"16:9, no notch", 1280, 720, Rect()},
      {"19.5:9 with a notch and a home bar", 2340, 1080, Rect(132, 63, 2340 - 264, 1080 - 63)},
      {"4:3 tablet", 2048, 1536, Rect(0, 40, 2048, 1536 - 80)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    SetScreen(c.width, c.height);
    if (c.safe.width > 0)
      Screen::safeArea(c.safe);
    else
      Screen::ResetSafeArea();
    RectTransform* root = PadRoot();
    ExpectRect(root->screenRect(), c.safe.width > 0 ? c.safe : Rect(0, 0, c.width, c.height));
  }
}

TEST_F(SafeAreaTest, FollowsTheSafeAreaAndTheScreenAsTheyChange) {
  SetScreen(2340, 1080);
  RectTransform* root = PadRoot();
  ExpectRect(root->screenRect(), Rect(0, 0, 2340, 1080));

  // The phone turns: the notch moves to the other side.
  Screen::safeArea(Rect(0, 0, 2340 - 132, 1080));
  Frames(1);
  ExpectRect(root->screenRect(), Rect(0, 0, 2208, 1080));

  // An area partly off the screen is clipped to it, here after the screen shrank.
  Screen::safeArea(Rect(-50, 20, 3000, 1000));
  SetScreen(1920, 1080);
  ExpectRect(Screen::safeArea(), Rect(0, 20, 1920, 1000));
  Frames(1);
  ExpectRect(root->screenRect(), Rect(0, 20, 1920, 1000));

  Screen::ResetSafeArea();
  Frames(1);
  ExpectRect(root->screenRect(), Rect(0, 0, 1920, 1080));
}

}  // namespace
}  // namespace sc
