#pragma once
// A 1280 x 720 screen with one canvas at scale 1, and helpers for boxes placed by their centre
// in canvas units.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "tests/support/EngineFixture.h"

namespace sc::test {

class UiFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Input::ResetState();
    Canvas::screenSize({1280, 720});
    EventSystem::SetWorldRaycaster({});
    EventSystem::dragThreshold(10);
    canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = canvasObject->AddComponent<Canvas>();
    input = std::make_unique<ScriptedInput>();
  }
  void TearDown() override {
    input.reset();
    EventSystem::SetWorldRaycaster({});
    Input::ResetState();
    EngineFixture::TearDown();
  }

  // A box of `size` centred at `center` (canvas units from the parent's bottom-left corner).
  static GameObject* Box(const std::string& name, GameObject* parent, Vector2 center, Vector2 size,
                         bool withImage = true) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->AddComponent<RectTransform>()->SetAnchored({0, 0}, center, size);
    if (withImage) go->AddComponent<Image>();
    return go;
  }
  template <class T>
  T* BoxWith(const std::string& name, GameObject* parent, Vector2 center, Vector2 size) {
    return Box(name, parent, center, size)->AddComponent<T>();
  }

  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  std::unique_ptr<ScriptedInput> input;
};

}  // namespace sc::test
