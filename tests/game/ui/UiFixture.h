#pragma once
// The game's scenes on a fresh installation (SceneFlowFixture) with the pop-up manager's
// start-up hook, a recording analytics sink, the reference screen size, and a finger that
// taps UI objects through the event system the way a player does.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/services/Analytics.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/services/ads/TestAdvertScreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "game/ads/Ads.h"
#include "game/core/Menu.h"
#include "game/ui/Panel.h"
#include "game/ui/PopUp.h"
#include "tests/game/core/SceneFlowFixture.h"

namespace sc::test {

class UiFixture : public SceneFlowFixture {
 protected:
  void SetUp() override {
    SceneFlowFixture::SetUp();
    auto sink = std::make_unique<RecordingAnalytics>();
    analytics = sink.get();
    Analytics::SetCurrent(std::move(sink));
    PopUpManager::InstallStartupHook();
    Canvas::screenSize(Vector2{1280, 720});
    finger = std::make_unique<ScriptedInput>();
  }
  void TearDown() override {
    finger.reset();
    Analytics::SetCurrent(nullptr);
    Canvas::screenSize(Vector2{1280, 720});
    SceneFlowFixture::TearDown();
  }

  // Loads `scene` directly and ticks until the pop-up manager exists (it is made by a job
  // queued after the first scene load).
  void EnterWithPopUps(const std::string& scene) {
    Enter(scene);
    ASSERT_TRUE(FramesUntil([] { return PopUpManager::Inst() != nullptr; }, 10));
    Frames(1);
  }

  // Taps the centre of the active UI object `name`, which must be what a finger there would
  // press (nothing covers it), then ticks one frame.
  void Tap(const std::string& name) {
    GameObject* obj = GameObject::Find(name);
    ASSERT_NE(obj, nullptr) << "no active object named " << name;
    auto* rt = obj->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr) << name;
    GameObject* hit = EventSystem::PressTargetAt(rt->screenRect().center());
    ASSERT_EQ(hit, obj) << name << " is covered by " << (hit ? hit->name() : "nothing");
    ASSERT_TRUE(finger->TapObject(obj));
    Frames(1);
  }

  // Ticks until no advert is on screen and the advert overlay that covers the screens around
  // one has gone, as a player waits before tapping again.
  static void WaitForAdverts() {
    ASSERT_TRUE(FramesUntil(
        [] {
          Ads* ads = Ads::Inst();
          return !TestAdvertScreen::busy() &&
                 !(ads && ads->_Lock && ads->_Lock->activeInHierarchy());
        },
        600));
  }

  // The back key (Escape, the phone's back button), then the frames in which it is seen.
  void Back() {
    finger->PressButton(Menu::kBackButton);
    Frames(2);
  }

  static Panel::ID Shown() {
    Panel* p = Panel::active();
    return p ? p->id() : Panel::ID::None;
  }
  static PopUp::ID ShownPopUp() {
    PopUp* p = PopUp::active();
    return p ? p->id() : PopUp::ID::None;
  }

  RecordingAnalytics* analytics = nullptr;
  std::unique_ptr<ScriptedInput> finger;
};

}  // namespace sc::test
