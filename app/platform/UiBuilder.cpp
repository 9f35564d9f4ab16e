/*
 * Turns the live canvas tree into one frame of painter calls. Build clears the frame and hands
 * each active root object to Visit, which lays the object out from its parent's rectangle, paints
 * its images and text, then recurses with an updated Inherited copy. Layout runs in canvas units
 * with y up; rectangles are scaled and flipped to pixels with y down before they reach the
 * painter. PaintFocus runs after the whole walk so that its ring lies over every canvas, and it
 * looks its rectangle up afresh because the walk keeps none.
 */
#include "app/platform/UiBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/platform/FontAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace sc::app {
namespace {

// The skin's measures, in canvas units.
constexpr float kPanelRadius = 26;
// The paint functions floor outlines at one pixel: at a canvas scale of 0.25 this one would be
// 0.75 pixels and is drawn as 1.
constexpr float kPanelOutline = 3;
constexpr float kButtonRadius = 22;
constexpr float kButtonOutline = 2.5f;
constexpr Color kFocus{1.f, 0.9f, 0.3f, 1.f};

// Engine UI rectangles have their origin at the bottom left; the painter's at the top left.
Rect ToTopLeft(const Rect& r, int screenHeight) {
  // The input's y is its lower edge, so the height comes off too: y 100 and height 50 on a 1080
  // pixel screen give a top of 930.
  return Rect(r.x, static_cast<float>(screenHeight) - r.y - r.height, r.width, r.height);
}

// For use outside the walk, where no parent rectangle is at hand. screenRect() is taken as pixels
// already, while the canvas rectangle of the fallback is in units and is multiplied by the scale
// first.
Rect ScreenRectOf(GameObject* obj, int screenHeight) {
  if (auto* rt = obj->GetComponent<RectTransform>())
    return ToTopLeft(rt->screenRect(), screenHeight);
  // No RectTransform: the object covers its parent's rectangle.
  Rect canvasRect = RectTransform::CanvasRectOf(obj);
  Canvas* canvas = Canvas::RootCanvasOf(obj);
  float s = canvas ? canvas->scaleFactor() : 1.f;
  return ToTopLeft(
      Rect(canvasRect.x * s, canvasRect.y * s, canvasRect.width * s, canvasRect.height * s),
      screenHeight);
}

float ScaleOf(const GameObject* obj) {
  Canvas* canvas = Canvas::RootCanvasOf(obj);
  return canvas ? canvas->scaleFactor() : 1.f;
}

// Converts by number, so both enums must list their anchors in the same order; reordering either
// one misaligns text without a compile error.
TextAlign ToAlign(TextAnchor a) { return static_cast<TextAlign>(static_cast<int>(a)); }

Color Multiply(const Color& a, const Color& b) {
  return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}
Color Lighten(const Color& c, float k) {
  return Color(c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a);
}
// Here k is the part that remains, the opposite sense to Lighten: 0.95 is barely darker, 0.35 is
// nearly black.
Color Darken(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }
Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}
float Luma(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
// What a disabled button's face and everything on it turn into: nearly grey, a little darker.
Color Greyed(const Color& c) {
  const float l = Luma(c);
  // Each channel goes 80% of the way to the luma, then loses 15%. Pure red has luma 0.3, so its
  // red becomes (1 - 0.56) * 0.85 = 0.374 and its green 0.24 * 0.85 = 0.204.
  return Color((c.r + (l - c.r) * 0.8f) * 0.85f, (c.g + (l - c.g) * 0.8f) * 0.85f,
               (c.b + (l - c.b) * 0.8f) * 0.85f, c.a);
}

// The size stops at zero but the origin still moves: a rectangle 4 wide inset by 3 starts 3
// further right with width 0.
Rect Inset(const Rect& r, float d) {
  return Rect(r.x + d, r.y + d, std::max(0.f, r.width - 2 * d), std::max(0.f, r.height - 2 * d));
}

std::string Lower(const std::string& s) {
  std::string out = s;
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char may hold for non-ASCII bytes.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return out;
}

bool IsSkinButton(const std::string& shape) { return shape == "button" || shape == "button-round"; }

// How far a skin button's face stands above its side, in pixels.
float ButtonDepth(const Rect& r, float s) {
  // A 200 x 60 button at scale 1 gets 5.4; from about 78 pixels on the shorter side the cap of 7
  // holds. PaintButton and ChildOffset both call this, which keeps labels on the face. Squaring a
  // round button keeps its shorter side, so both still agree.
  return std::clamp(std::min(r.width, r.height) * 0.09f, 3 * s, 7 * s);
}
float ButtonRadius(const Rect& r, float s) {
  // The smallest of the three wins: 200 x 60 at scale 1 compares 18, 100 and 22 and takes 18.
  // PaintFocus calls this as well, so the ring follows the same corners.
  return std::min({r.height * 0.3f, r.width * 0.5f, kButtonRadius * s});
}

// Paints back to front, each layer leaving a rim of the one before in view: shadow, dark outline,
// light edge, body. The order is what makes the rims, so a layer moved earlier would be covered.
void PaintPanel(UiPainter& p, const Rect& r, const Color& c, float s) {
  const float radius = kPanelRadius * s, outline = std::max(1.f, kPanelOutline * s);
  p.FillRoundedRect(Rect(r.x, r.y + 10 * s, r.width, r.height), Corners::All(radius),
                    Paint::Solid(Color(0, 0, 0, 0.45f * c.a)), 28 * s);
  p.FillRoundedRect(r, Corners::All(radius), Paint::Solid(Darken(c, 0.45f)));
  const Rect inner = Inset(r, outline);
  // The inner corner shares its centre with the outer one, so the outline stays equally thick
  // round the bend: 26 - 3 = 23 at scale 1.
  const float ri = std::max(0.f, radius - outline);
  p.FillRoundedRect(inner, Corners::All(ri), Paint::Solid(Lighten(c, 0.22f)));
  // Starting two units lower leaves that much of the lighter layer showing along the top edge.
  const Rect body(inner.x, inner.y + 2 * s, inner.width, inner.height - 2 * s);
  p.FillRoundedRect(
      body, Corners::All(ri),
      Paint::Vertical(Lighten(c, 0.06f), Darken(c, 0.86f), body.y, body.y + body.height));
}

void PaintTitleBar(UiPainter& p, const Rect& r, const Color& c, float s) {
  const float outline = std::max(1.f, kPanelOutline * s);
  const float radius = std::max(0.f, kPanelRadius * s - outline);
  // Inset on the left, right and top but not at the bottom, where the bar meets the panel's body.
  // With the same outline and inner radius as PaintPanel, its corners fit when `r` sits at the
  // panel's top.
  const Rect bar(r.x + outline, r.y + outline, r.width - 2 * outline, r.height - outline);
  if (bar.width <= 0 || bar.height <= 0) return;
  // A shadow falling on the panel under the bar.
  p.FillRect(Rect(bar.x, bar.y + bar.height, bar.width, 10 * s),
             Paint::Vertical(Color(0, 0, 0, 0.3f * c.a), Color(0, 0, 0, 0), bar.y + bar.height,
                             bar.y + bar.height + 10 * s));
  p.FillRoundedRect(bar, Corners::Top(radius), Paint::Solid(Lighten(c, 0.35f)));
  const Rect face(bar.x, bar.y + 2 * s, bar.width, bar.height - 2 * s);
  p.FillRoundedRect(
      face, Corners::Top(radius),
      Paint::Vertical(Lighten(c, 0.14f), Darken(c, 0.88f), face.y, face.y + face.height));
  // A dark line closes the bar's lower edge. It goes over the face's gradient, so it has to follow
  // it.
  p.FillRect(Rect(face.x, face.y + face.height - 2 * s, face.width, 2 * s), Darken(c, 0.55f));
  p.FillRoundedRect(Rect(face.x, face.y, face.width, face.height * 0.45f), Corners::Top(radius),
                    Paint::Solid(Color(1, 1, 1, 0.06f * c.a)));
}

void PaintButton(UiPainter& p, Rect r, Color c, float s, Selectable::SelectionState state,
                 bool round) {
  const bool pressed = state == Selectable::SelectionState::Pressed;
  const bool disabled = state == Selectable::SelectionState::Disabled;
  if (disabled) c = Greyed(c);
  if (round) {
    const float side = std::min(r.width, r.height);
    // A round button uses the largest centred square: 200 x 60 becomes 60 x 60, moved 70 to the
    // right. This comes before the depth and radius, which are measured on the final rectangle.
    r = Rect(r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side);
  }
  const float depth = ButtonDepth(r, s);
  const float outline = std::max(1.f, kButtonOutline * s);
  const float radius = ButtonRadius(r, s);
  // Lets the layers below serve both outlines; the radius is ignored for a round button.
  auto fill = [&](const Rect& area, float rad, const Paint& paint, float feather = 1) {
    if (round)
      p.FillEllipse(area, paint, feather);
    else
      p.FillRoundedRect(area, Corners::All(rad), paint, feather);
  };
  // The shadow tucks in as the button sinks: at depth 5 it lies 4 pixels lower at rest and 1.5
  // when pressed.
  fill(Rect(r.x, r.y + depth * (pressed ? 0.3f : 0.8f), r.width, r.height), radius,
       Paint::Solid(Color(0, 0, 0, 0.32f * c.a)), 8 * s);
  fill(r, radius, Paint::Solid(Darken(c, 0.35f)));
  const Rect inner = Inset(r, outline);
  const float ri = std::max(0.f, radius - outline);
  // The side fills the whole inner area. The face drawn over it is shorter by `depth`, and the
  // strip left uncovered below it is what reads as thickness.
  fill(inner, ri, Paint::Solid(Darken(c, 0.62f)));
  // Pressing moves the face down by three quarters of the depth without resizing it, so a quarter
  // of the side still shows beneath.
  Rect face(inner.x, inner.y + (pressed ? depth * 0.75f : 0.f), inner.width, inner.height - depth);
  if (round) {
    // A disc must lose the depth in width as well to stay circular; half of it on the left keeps
    // it centred.
    const float d = inner.height - depth;
    face = Rect(inner.x + depth / 2, face.y, d, d);
  }
  Color top = Lighten(c, 0.22f), bottom = Darken(c, 0.95f);
  if (pressed) top = Darken(c, 0.88f), bottom = Darken(c, 0.76f);
  if (disabled) top = Lighten(c, 0.04f), bottom = c;
  fill(face, ri, Paint::Vertical(top, bottom, face.y, face.y + face.height));
  if (pressed || disabled) return;
  // The gloss on the upper half of the face.
  const Paint gloss = Paint::Vertical(Color(1, 1, 1, 0.30f * c.a), Color(1, 1, 1, 0.05f * c.a),
                                      face.y, face.y + face.height * 0.5f);
  if (round) {
    p.FillEllipse(Rect(face.x + face.width * 0.17f, face.y + face.height * 0.06f,
                       face.width * 0.66f, face.height * 0.42f),
                  gloss);
  } else {
    const float inset = outline * 1.2f;
    const Rect g(face.x + inset, face.y + outline * 0.8f, face.width - 2 * inset,
                 face.height * 0.46f);
    // The gloss corners shrink by the gloss's own inset to stay parallel to the face's corners,
    // with the lower two at half that so it ends flatter.
    const float rg = std::max(0.f, ri - inset);
    p.FillRoundedRect(g, Corners{rg, rg, rg * 0.5f, rg * 0.5f}, gloss);
  }
}

// Where a skin button puts its children: centred on the face, which stands `depth` above its
// side and sinks onto it when pressed.
float ChildOffset(const Rect& r, float s, Selectable::SelectionState state) {
  // At rest the face is `depth` shorter than the area and aligned to its top, so its centre lies
  // half a depth higher. Pressing adds 0.75 of the depth downwards: -0.5 + 0.75 = 0.25.
  const float depth = ButtonDepth(r, s);
  return state == Selectable::SelectionState::Pressed ? depth * 0.25f : -depth * 0.5f;
}

// Paints the image; returns the colour its surface shows (alpha 0 when it is see-through or
// not a surface).
Color PaintImage(UiPainter& painter, const Image& image, const Rect& r, const std::string& shape,
                 const Selectable* owner, bool disabled, const Color& backdrop, float alpha,
                 float s) {
  const Sprite& sprite = image.sprite();
  if (shape == "panel" || shape == "titlebar" || IsSkinButton(shape)) {
    Color c = image.color();
    c.a *= alpha;
    if (c.a <= 0) return Color(0, 0, 0, 0);
    if (disabled) c = Greyed(c);
    if (shape == "panel") {
      PaintPanel(painter, r, c, s);
      return c;
    }
    if (shape == "titlebar") {
      PaintTitleBar(painter, r, c, s);
      return c;
    }
    // Without an owner, when no selectable targets this image, the button is drawn at rest.
    const auto state = owner ? owner->currentSelectionState() : Selectable::SelectionState::Normal;
    PaintButton(painter, r, c, s, state, shape == "button-round");
    // PaintButton greys its own copy of the colour, so the same step is repeated here to report
    // what is on screen. For a pressed face, 0.82 is the middle of the gradient from 0.88 to 0.76.
    if (state == Selectable::SelectionState::Disabled) return Greyed(c);
    return state == Selectable::SelectionState::Pressed ? Darken(c, 0.82f) : c;
  }
  Color c = Multiply(image.color(), image.tint());
  c.a *= alpha;
  if (disabled) c = Greyed(c);
  if (c.a <= 0.f) return Color(0, 0, 0, 0);
  // rfind from position 0 can match at the very start alone, which makes it a prefix test.
  if (shape.rfind("icon:", 0) == 0) {
    // Details look cut out of the icon: the surface under it, a shade darker.
    const Color shade = Darken(backdrop, 0.9f);
    // The painter gets the whole lowercased string, "icon:" included. With no surface below, the
    // null shade makes it darken the icon's own tint instead.
    painter.DrawIcon(shape, r, c, backdrop.a > 0 ? &shade : nullptr);
    return Color(0, 0, 0, 0);
  }
  // An image fainter than 0.6 does not count as a surface, so icons on it keep taking their
  // details from the one further up.
  const Color surface = c.a >= 0.6f ? c : Color(0, 0, 0, 0);
  const bool ellipse =
      shape == "circle" || shape == "ellipse" || shape == "disc" || shape == "knob";
  const bool ring = shape == "ring";
  // A sprite border takes precedence over the shape's name. Otherwise a 200 x 40 pill gets radius
  // 20 and a rounded rectangle 8.
  const float radius =
      sprite.border.x > 0 ? sprite.border.x
      : (shape == "rounded" || shape == "roundedrect" || shape == "pill")
          ? (shape == "pill" ? std::min(r.width, r.height) / 2 : std::min(r.width, r.height) * 0.2f)
          : 0.f;
  Rect area = r;
  if (image.preserveAspect() && sprite.textureSize.x > 0 && sprite.textureSize.y > 0) {
    const float aspect = sprite.textureSize.x / sprite.textureSize.y;
    // Fits the picture inside and centres it: a 200 x 100 area with aspect 1 is too wide, so the
    // width becomes 100 and x moves by 50.
    if (area.width / area.height > aspect) {
      float w = area.height * aspect;
      area.x += (area.width - w) / 2;
      area.width = w;
    } else {
      float h = area.width / aspect;
      area.y += (area.height - h) / 2;
      area.height = h;
    }
  }
  // A full amount drops through to the ordinary drawing below, so a complete bar also counts as a
  // surface.
  if (image.imageType() == Image::Type::Filled && image.fillAmount() < 1.f) {
    UiPainter::Fill method =
        image.fillMethod() == Image::FillMethod::Horizontal ? UiPainter::Fill::Horizontal
        : image.fillMethod() == Image::FillMethod::Vertical ? UiPainter::Fill::Vertical
                                                            : UiPainter::Fill::Radial360;
    // FillPartial knows no rounded corners, so the whole shape is drawn under a clip: the outer
    // corners stay round and the cut is straight. Vertical fills rise from the bottom, so 0.25 of
    // a height of 100 shows y 75 to 100.
    if (radius > 0 && method != UiPainter::Fill::Radial360) {
      Rect part = method == UiPainter::Fill::Horizontal
                      ? Rect(area.x, area.y, area.width * image.fillAmount(), area.height)
                      : Rect(area.x, area.y + area.height * (1 - image.fillAmount()), area.width,
                             area.height * image.fillAmount());
      painter.PushClip(part);
      painter.FillRoundedRect(area, radius, c);
      painter.PopClip();
      return Color(0, 0, 0, 0);
    }
    painter.FillPartial(area, method, image.fillAmount(), c, ellipse || ring);
    return Color(0, 0, 0, 0);
  }
  if (ring) {
    painter.FillRing(area, std::max(2.f, std::min(area.width, area.height) * 0.12f), c);
    return Color(0, 0, 0, 0);
  }
  if (ellipse)
    painter.FillEllipse(area, c);
  else if (radius > 0)
    painter.FillRoundedRect(area, radius, c);
  else
    painter.FillRect(area, c);
  return surface;
}

}  // namespace

void UiBuilder::Build(UiFrame& ui, int width, int height) {
  ui.Clear();
  ui.width = width;
  ui.height = height;
  drawn_ = 0;
  // The painter must come after Clear, since its constructor opens the first command when the
  // frame has none.
  UiPainter painter(ui, font_);
  std::vector<Canvas*> canvases = Canvas::RootCanvasesTopFirst();
  // The list is top first and later drawing covers earlier, so it is walked backwards.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if (GameObject* root = (*it)->gameObject(); root && root->activeInHierarchy()) {
      // The root canvas covers the screen, whatever its own RectTransform says.
      Inherited top;
      top.scale = (*it)->scaleFactor();
      top.root = true;
      // Pixels divided by the scale give units: 1920 pixels at scale 1.5 are 1280 units. Layout
      // rests on Canvas::screenSize and the y flip on `height`, so the two must describe the same
      // screen.
      top.parentRect = Rect(Vector2::zero(), Canvas::screenSize() / top.scale);
      Visit(painter, root, height, top);
    }
  }
  PaintFocus(painter, height);
}

// `inherited` is a copy per call, so nothing one sibling changes reaches the next.
void UiBuilder::Visit(UiPainter& painter, GameObject* obj, int screenHeight, Inherited inherited) {
  if (!obj->activeInHierarchy()) return;
  // Laid out from the parent's rectangle on the way down (one step per object), with the
  // transparency groups' alpha carried along the same way.
  const RectTransform* rt = nullptr;
  const Selectable* selectable = nullptr;
  bool clip = false;
  float alpha = inherited.alpha;
  // Everything that affects painting is gathered before anything is painted, because a group or
  // selectable may stand after the image in the component list.
  for (const auto& component : obj->components()) {
    Component* c = component.get();
    if (auto* r = dynamic_cast<RectTransform*>(c)) {
      rt = r;
    } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
      // Alphas multiply down the tree: 0.5 above and 0.8 here give 0.4, or 0.8 when the parents
      // are ignored. A group below a fully transparent one is not reached, whatever its setting.
      if (group->enabled()) alpha = (group->ignoreParentGroups() ? 1.f : alpha) * group->alpha();
    } else if (auto* mask = dynamic_cast<RectMask*>(c)) {
      clip = clip || mask->enabled();
    } else if (auto* s = dynamic_cast<Selectable*>(c)) {
      if (!selectable) selectable = s;
    }
  }
  // A fully transparent group hides its whole subtree.
  if (alpha <= 0.f) return;
  const Rect units =
      rt && !inherited.root ? rt->RectInParent(inherited.parentRect) : inherited.parentRect;
  const float scale = inherited.scale;
  Rect rect =
      ToTopLeft(Rect(units.x * scale, units.y * scale, units.width * scale, units.height * scale),
                screenHeight);
  // Added after the flip, so positive is down on screen. It does not enter `units`, and the
  // children's layout stays the same whether the button is pressed or not.
  rect.y += inherited.offsetY;
  // This object paints from `inherited`, while its effects are written to `below`; a button
  // therefore moves and greys its children but not itself.
  Inherited below = inherited;
  below.root = false;
  below.parentRect = units;
  below.alpha = alpha;
  for (const auto& component : obj->components()) {
    auto* g = dynamic_cast<Graphic*>(component.get());
    if (!g || !g->enabled()) continue;
    if (auto* image = dynamic_cast<Image*>(g)) {
      const std::string shape = Lower(image->sprite().shape);
      const Selectable* owner =
          selectable && selectable->targetGraphic() == image ? selectable : nullptr;
      const Color surface = PaintImage(painter, *image, rect, shape, owner, inherited.disabled,
                                       inherited.backdrop, alpha, scale);
      // Icons, rings and partial fills return alpha 0 and leave the earlier backdrop in force.
      if (surface.a > 0) below.backdrop = surface;
      if (owner && IsSkinButton(shape)) {
        const auto state = owner->currentSelectionState();
        below.offsetY += ChildOffset(rect, scale, state);
        below.disabled = below.disabled || state == Selectable::SelectionState::Disabled;
      }
      ++drawn_;
    } else if (auto* text = dynamic_cast<Text*>(g)) {
      const Color tint = g->tint();
      auto shown = [&](Color c) {
        c.a *= alpha;
        return inherited.disabled ? Greyed(c) : c;
      };
      spans_.clear();
      // RichText is a Text, so both kinds arrive here; its runs each bring their own colour, size
      // and weight.
      if (auto* rich = dynamic_cast<RichText*>(text)) {
        for (const sc::TextRun& run : rich->runs())
          spans_.push_back(TextSpan{run.text, shown(Multiply(run.color, tint)),
                                    static_cast<float>(run.size) * scale, run.bold});
      } else {
        spans_.push_back(TextSpan{text->text(), shown(Multiply(text->color(), tint)),
                                  static_cast<float>(text->fontSize()) * scale, text->bold()});
      }
      TextOptions options;
      // Judged on the text's own colour before tint and group alpha, so a fade does not switch the
      // shadow off midway. White has luma 1 and gets it, mid grey at 0.5 does not.
      options.shadow = Luma(text->color()) > 0.6f && text->color().a > 0.3f;
      painter.DrawText(spans_, rect, ToAlign(text->alignment()), options);
      ++drawn_;
    }
  }
  // Pushed after this object's own graphics, so the mask cuts its children and not itself. The pop
  // below must be reached on every path, or later siblings would be cut too.
  if (clip) painter.PushClip(rect);
  for (Transform* child : obj->transform()->children())
    Visit(painter, child->gameObject(), screenHeight, below);
  if (clip) painter.PopClip();
}

void UiBuilder::PaintFocus(UiPainter& painter, int screenHeight) {
  Selectable* focused = Navigation::focused();
  if (!focused) return;
  GameObject* obj = focused->gameObject();
  Graphic* target = focused->targetGraphic();
  GameObject* shown = target ? target->gameObject() : obj;
  Rect r = ScreenRectOf(shown, screenHeight);
  const float s = ScaleOf(obj);
  std::string shape;
  // The cast of a null target gives null, which leaves the shape empty and the default corner
  // radius in use.
  if (auto* image = dynamic_cast<Image*>(target)) shape = Lower(image->sprite().shape);
  const bool round = shape == "button-round" || shape == "circle" || shape == "ellipse" ||
                     shape == "disc" || shape == "knob" || shape == "ring";
  float radius = 6 * s;
  if (shape == "button") radius = ButtonRadius(r, s);
  if (shape == "rounded" || shape == "roundedrect") radius = std::min(r.width, r.height) * 0.2f;
  if (shape == "pill") radius = std::min(r.width, r.height) / 2;
  if (shape == "button-round") {
    const float side = std::min(r.width, r.height);
    // The same squaring as in PaintButton, so the ring hugs the disc and not the wider rectangle.
    r = Rect(r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side);
  }
  const float gap = 5 * s, width = std::max(2.f, 4 * s);
  // This is the stroke's centre line, so half the width is added to the gap: at scale 1 it lies 5
  // + 2 = 7 pixels out, and the line's inner edge 5. The corner radius below grows by the same
  // amount to stay concentric.
  const Rect ring(r.x - gap - width / 2, r.y - gap - width / 2, r.width + 2 * gap + width,
                  r.height + 2 * gap + width);
  // A glow that breathes, around a steady ring.
  const float breath = 0.5f + 0.5f * std::sin(Time::unscaledTime() * 5.f);
  const Paint glow = Paint::Solid(WithAlpha(kFocus, 0.18f + 0.14f * breath));
  const Paint line = Paint::Solid(kFocus);
  if (round) {
    painter.StrokeEllipse(ring, width * 3, glow, 8 * s);
    painter.StrokeEllipse(ring, width, line, 1.5f);
  } else {
    painter.StrokeRoundedRect(ring, radius + gap + width / 2, width * 3, glow, 8 * s);
    painter.StrokeRoundedRect(ring, radius + gap + width / 2, width, line, 1.5f);
  }
}

}  // namespace sc::app
