#include "app/platform/UiBuilder.h"

#include <algorithm>

#include "app/platform/FontAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace sc::app {
namespace {

// Engine UI rectangles have their origin at the bottom left; the painter's at the top left.
Rect ToTopLeft(const Rect& r, int screenHeight) {
  return Rect(r.x, static_cast<float>(screenHeight) - r.y - r.height, r.width, r.height);
}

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

TextAlign ToAlign(TextAnchor a) { return static_cast<TextAlign>(static_cast<int>(a)); }

Color Multiply(const Color& a, const Color& b) {
  return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

void PaintImage(UiPainter& painter, const Image& image, const Rect& r) {
  const Color c = image.effectiveColor();
  if (c.a <= 0.f) return;
  const Sprite& sprite = image.sprite();
  std::string shape = sprite.shape;
  std::transform(shape.begin(), shape.end(), shape.begin(), ::tolower);
  const bool ellipse =
      shape == "circle" || shape == "ellipse" || shape == "disc" || shape == "knob";
  const bool ring = shape == "ring";
  const float radius =
      sprite.border.x > 0 ? sprite.border.x
      : (shape == "rounded" || shape == "roundedrect" || shape == "pill")
          ? (shape == "pill" ? std::min(r.width, r.height) / 2 : std::min(r.width, r.height) * 0.2f)
          : 0.f;
  Rect area = r;
  if (image.preserveAspect() && sprite.textureSize.x > 0 && sprite.textureSize.y > 0) {
    const float aspect = sprite.textureSize.x / sprite.textureSize.y;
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
  if (image.imageType() == Image::Type::Filled && image.fillAmount() < 1.f) {
    UiPainter::Fill method =
        image.fillMethod() == Image::FillMethod::Horizontal ? UiPainter::Fill::Horizontal
        : image.fillMethod() == Image::FillMethod::Vertical ? UiPainter::Fill::Vertical
                                                            : UiPainter::Fill::Radial360;
    if (radius > 0 && method != UiPainter::Fill::Radial360) {
      Rect part = method == UiPainter::Fill::Horizontal
                      ? Rect(area.x, area.y, area.width * image.fillAmount(), area.height)
                      : Rect(area.x, area.y + area.height * (1 - image.fillAmount()), area.width,
                             area.height * image.fillAmount());
      painter.PushClip(part);
      painter.FillRoundedRect(area, radius, c);
      painter.PopClip();
      return;
    }
    painter.FillPartial(area, method, image.fillAmount(), c, ellipse || ring);
    return;
  }
  if (ring) {
    return painter.FillRing(area, std::max(2.f, std::min(area.width, area.height) * 0.12f), c);
  }
  if (ellipse) return painter.FillEllipse(area, c);
  if (radius > 0) return painter.FillRoundedRect(area, radius, c);
  painter.FillRect(area, c);
}

}  // namespace

void UiBuilder::Build(UiFrame& ui, int width, int height) {
  ui.Clear();
  ui.width = width;
  ui.height = height;
  drawn_ = 0;
  UiPainter painter(ui, font_);
  std::vector<Canvas*> canvases = Canvas::RootCanvasesTopFirst();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if (GameObject* root = (*it)->gameObject(); root && root->activeInHierarchy())
      Visit(painter, root, height);
  }
}

void UiBuilder::Visit(UiPainter& painter, GameObject* obj, int screenHeight) {
  if (!obj->activeInHierarchy()) return;
  // A fully transparent group hides its whole subtree.
  if (auto* group = obj->GetComponent<CanvasGroup>();
      group && group->enabled() && CanvasGroup::EffectiveAlpha(obj) <= 0.f)
    return;
  Rect rect = ScreenRectOf(obj, screenHeight);
  for (Graphic* g : obj->GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    if (auto* image = dynamic_cast<Image*>(g)) {
      PaintImage(painter, *image, rect);
      ++drawn_;
    } else if (auto* text = dynamic_cast<Text*>(g)) {
      Canvas* canvas = Canvas::RootCanvasOf(obj);
      const float scale = canvas ? canvas->scaleFactor() : 1.f;
      const Color tint = g->tint();
      const float alpha = CanvasGroup::EffectiveAlpha(obj);
      spans_.clear();
      if (auto* rich = dynamic_cast<RichText*>(text)) {
        for (const sc::TextRun& run : rich->runs()) {
          Color c = Multiply(run.color, tint);
          c.a *= alpha;
          spans_.push_back(TextSpan{run.text, c, static_cast<float>(run.size) * scale, run.bold});
        }
      } else {
        spans_.push_back(TextSpan{text->text(), text->effectiveColor(),
                                  static_cast<float>(text->fontSize()) * scale, text->bold()});
      }
      painter.DrawText(spans_, rect, ToAlign(text->alignment()), true);
      ++drawn_;
    }
  }
  auto* mask = obj->GetComponent<RectMask>();
  const bool clip = mask && mask->enabled();
  if (clip) painter.PushClip(rect);
  for (Transform* child : obj->transform()->children())
    Visit(painter, child->gameObject(), screenHeight);
  if (clip) painter.PopClip();
}

}  // namespace sc::app
