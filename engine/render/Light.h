#pragma once
// A light the app shades with. The scene's sun is the directional light RenderSettings::sun
// names, else the brightest enabled directional light.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace sc {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

template <>
struct EnumNames<LightType> {
  static constexpr std::pair<LightType, const char*> values[] = {
      {LightType::Directional, "Directional"},
      {LightType::Point, "Point"},
      {LightType::Spot, "Spot"}};
};
template <>
struct EnumNames<LightShadows> {
  static constexpr std::pair<LightShadows, const char*> values[] = {
      {LightShadows::None, "None"}, {LightShadows::Hard, "Hard"}, {LightShadows::Soft, "Soft"}};
};

class Light : public Behaviour {
  SC_OBJECT(Light, Behaviour)

  LightType lightType = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;      // point and spot lights
  float spotAngle = 30.0f;  // degrees, spot lights
  // The sun casts soft shadows unless told otherwise; other lights cast none (yet).
  LightShadows shadows = LightShadows::Soft;

  static void Reflect(Reflector<Light>& r);

  // Light travels along the transform's forward.
  Vector3 direction() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  int lightIndex_ = -1;
};

}  // namespace sc
