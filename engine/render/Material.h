#pragma once
// Surface settings a renderer draws with. Shared between renderers through std::shared_ptr;
// tinting one object means giving it its own Material.
#include <memory>
#include <string>

#include "engine/animation/SharedDataField.h"
#include "engine/math/Color.h"

namespace sc {

class Material {
 public:
  static constexpr const char* kLabel = "Material";

  std::string name;
  Color color = Color::white();
  // The app's shader to draw with ("Standard", "Unlit", "Transparent"...); empty: Standard.
  std::string shader;
  // The name of a texture the app resolves; empty: untextured.
  std::string mainTexture;
  Color emissionColor = Color::black();

  Material() = default;
  explicit Material(std::string n, Color c = Color::white()) : name(std::move(n)), color(c) {}
};

using MaterialPtr = std::shared_ptr<Material>;

template <>
struct FieldTraits<std::shared_ptr<Material>> : detail::SharedDataField<Material> {};
template <>
struct FieldTraits<std::shared_ptr<const Material>> : detail::SharedDataField<const Material> {};

}  // namespace sc
