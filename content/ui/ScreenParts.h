#pragma once
// Two screen parts the skin has no builder for yet, assembled from the skin's own pieces so
// that they look like the rest: a currency button whose number is a rich-text label, and a
// tab switch (a skin button turned into a toggle of a group).
#include "engine/math/Math.h"

namespace sc {
class Button;
class Toggle;
class ToggleGroup;
class Transform;
}  // namespace sc

namespace sc::content {

// A secondary skin button with the currency's icon (tinted `tint`) and a rich-text number
// (initially "0") to the right of it.
Button* CurrencyButton(Transform* parent, const char* name, const char* icon, Color tint,
                       Vector2 anchor, Vector2 position, Vector2 size);

// A tab of `group`, anchored at the parent's centre: the look of a secondary skin button with
// a check mark in its corner that shows while the tab is on. Starts off.
Toggle* TabToggle(Transform* parent, const char* name, const char* label, const char* icon,
                  Vector2 position, Vector2 size, ToggleGroup* group);

}  // namespace sc::content
