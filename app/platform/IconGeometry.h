#pragma once
// The game's icons as vector shapes: for an icon name ("icon:coin", or just "coin") and a
// rectangle, the filled outlines and stroked paths that draw it. Pure geometry (no drawing,
// no state), so that every icon can be checked without a window; UiPainter::DrawIcon draws it.
//
// An icon fills the largest square centred in its rectangle. Each part is either a fill (an
// outline that is star-shaped about its `centre`: every outline point can be seen from it, so
// it draws as a fan) or a stroke (a path of a given width with round ends). Parts draw in
// order, later over earlier. A part's tone says where its colour comes from: the image's
// colour (Tint), a darker version of it for details such as eyes and windows (Shade), or its
// own colour (Fixed: the coin's gold, the diamond's facets), of which only the image's alpha
// is taken.
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace sc::app {

struct IconPart {
  enum class Kind { Fill, Stroke };
  enum class Tone { Tint, Shade, Fixed };
  Kind kind = Kind::Fill;
  Tone tone = Tone::Tint;
  Color color;                  // Fixed only
  std::vector<Vector2> points;  // pixels, y down
  Vector2 centre;               // Fill: the point the fan starts from
  float width = 0;              // Stroke
  bool closed = false;          // Stroke
};

struct IconGeometry {
  std::vector<IconPart> parts;
  // False for a name that is not an icon: the parts then draw the placeholder (a framed
  // question mark) so that the mistake shows on screen.
  bool known = false;
};

IconGeometry BuildIcon(std::string_view name, const Rect& rect);

// The names BuildIcon draws, without the "icon:" prefix.
const std::vector<std::string_view>& IconNames();

// How much darker a Shade part is than the tint.
inline constexpr float kIconShade = 0.42f;

}  // namespace sc::app
