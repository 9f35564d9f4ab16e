#pragma once
// Surface settings a renderer draws with. Shared between renderers through std::shared_ptr;
// tinting one object means giving it its own Material.
#include <memory>
#include <string>

#include "engine/animation/SharedDataField.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace sc {

class Material {
 public:
  static constexpr const char* kLabel = "Material";

  std::string name;
  Color color = Color::white();
  // The app's shader to draw with ("Standard", "Unlit", "Transparent"...); empty: Standard.
  std::string shader;
  // The name of a texture the app resolves (a PNG in the content's textures folder, or one of
  // the textures the app generates); empty: untextured. On an opaque material the texture's
  // alpha scales smoothness, so that glass in a wall can shine while the wall stays matte.
  std::string mainTexture;
  // Repeats of the texture across the mesh's UVs (or across textureWorldSize).
  Vector2 mainTextureScale = Vector2(1.0f, 1.0f);
  // Above 0: the texture is projected onto each face of the object's box, one repeat per
  // this many metres from its corner, so scaled boxes keep their windows the same size and
  // start them at their edges. Meshes without UVs are always projected (one repeat per metre
  // when this is 0).
  float textureWorldSize = 0.0f;
  // 0 matte .. 1 mirror-like: the size of the sun's highlight and how much sky it reflects.
  float smoothness = 0.2f;
  // Light the surface gives off on its own (lamps, screens); not dimmed by shadow.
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
