#pragma once
// Shape identifiers. One value names a shape; an OR of values is a set of shapes.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/FieldTraits.h"

namespace sc {

enum class ShapeID : int32_t {
  None = 0,  // no shape: asking for it hides the character
  Robot = 1,
  Car = 2,
  Dino = 4,
  Truck = 8,
  Fly = 16,
  Transformable = 32,  // a traffic car that can turn into an enemy
};

constexpr ShapeID operator|(ShapeID a, ShapeID b) {
  return static_cast<ShapeID>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr ShapeID operator&(ShapeID a, ShapeID b) {
  return static_cast<ShapeID>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr ShapeID& operator|=(ShapeID& a, ShapeID b) { return a = a | b; }

// Whether every flag of `shape` is in `set`: (s & m) == s. None is in every set.
constexpr bool InSet(ShapeID shape, ShapeID set) { return (shape & set) == shape; }

// The value's name ("Robot"); a combination of flags is written as its number.
std::string ToString(ShapeID shape);

template <>
struct EnumNames<ShapeID> {
  static constexpr std::pair<ShapeID, const char*> values[] = {
      {ShapeID::None, "None"},
      {ShapeID::Robot, "Robot"},
      {ShapeID::Car, "Car"},
      {ShapeID::Dino, "Dino"},
      {ShapeID::Truck, "Truck"},
      {ShapeID::Fly, "Fly"},
      {ShapeID::Transformable, "Transformable"}};
};

}  // namespace sc
