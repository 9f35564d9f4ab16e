#pragma once
// Small helpers the screen builders share: UI objects with a rect, stretched or anchored.
#include "engine/math/Math.h"

namespace sc {
class GameObject;
class Text;
class Transform;
}  // namespace sc

namespace sc::content {

// A UI object (with a RectTransform) under `parent`.
GameObject* UiObject(const char* name, Transform* parent);
// A UI object filling its parent.
GameObject* Stretched(const char* name, Transform* parent);
// A white label anchored at the parent's centre, offset by `at`.
Text* Label(const char* name, Transform* parent, Vector2 at, Vector2 size, int fontSize);

}  // namespace sc::content
