/*
 * Builds UI objects in layers: UiObject creates the object with its RectTransform, and Stretched
 * and Label start from that and then fetch the rect to place it.
 */
#include "content/ui/UiBuild.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sc::content {

GameObject* UiObject(const char* name, Transform* parent) {
  GameObject* obj = GameObject::Create(name, parent);
  obj->AddComponent<RectTransform>();
  return obj;
}

GameObject* Stretched(const char* name, Transform* parent) {
  GameObject* obj = UiObject(name, parent);
  // The result of GetComponent is used unchecked, which relies on UiObject having added the
  // RectTransform.
  obj->GetComponent<RectTransform>()->SetStretched();
  return obj;
}

Text* Label(const char* name, Transform* parent, Vector2 at, Vector2 size, int fontSize) {
  GameObject* obj = UiObject(name, parent);
  obj->GetComponent<RectTransform>()->SetAnchored(Vector2{0.5f, 0.5f}, at, size);
  auto* text = obj->AddComponent<Text>();
  text->fontSize(fontSize);
  text->color(Color::white());
  return text;
}

}  // namespace sc::content
