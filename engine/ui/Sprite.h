#pragma once
// A small handle on a picture: a named texture region, or a procedural shape the renderer
// draws itself ("circle", "rounded", "ring"...). An empty sprite draws a plain rectangle.
#include <string>

#include "engine/core/Reflector.h"
#include "engine/math/Math.h"

namespace sc {

struct Sprite {
  std::string name;
  // Pixel size of the whole texture, and the region used (zero size: the whole texture).
  Vector2 textureSize;
  Vector2 rectPosition;
  Vector2 rectSize;
  // Sliced drawing: left, bottom, right, top edges in pixels that do not stretch.
  Vector4 border;
  std::string shape;

  static void Reflect(Reflector<Sprite>& r) {
    r.Field("name", &Sprite::name)
        .Field("textureSize", &Sprite::textureSize)
        .Field("rectPosition", &Sprite::rectPosition)
        .Field("rectSize", &Sprite::rectSize)
        .Field("border", &Sprite::border)
        .Field("shape", &Sprite::shape);
  }

  bool empty() const { return name.empty() && shape.empty(); }
  bool procedural() const { return !shape.empty(); }
  Rect rect() const {
    return rectSize == Vector2::zero() ? Rect(Vector2::zero(), textureSize)
                                       : Rect(rectPosition, rectSize);
  }

  static Sprite Named(std::string n, Vector2 size = {}) {
    Sprite s;
    s.name = std::move(n);
    s.textureSize = size;
    return s;
  }
  static Sprite Shape(std::string id) {
    Sprite s;
    s.shape = std::move(id);
    return s;
  }
  friend bool operator==(const Sprite& a, const Sprite& b) {
    return a.name == b.name && a.shape == b.shape && a.textureSize == b.textureSize &&
           a.rectPosition == b.rectPosition && a.rectSize == b.rectSize && a.border == b.border;
  }
};

}  // namespace sc
