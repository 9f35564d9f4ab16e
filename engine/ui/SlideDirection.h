#pragma once
// Which way a slider or a scroll bar grows.
#include "engine/core/Reflector.h"

namespace sc {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SlideDirection> {
  static constexpr std::pair<SlideDirection, const char*> values[] = {
      {SlideDirection::LeftToRight, "LeftToRight"},
      {SlideDirection::RightToLeft, "RightToLeft"},
      {SlideDirection::BottomToTop, "BottomToTop"},
      {SlideDirection::TopToBottom, "TopToBottom"}};
};

namespace detail {
// 0 for x, 1 for y.
inline int SlideAxis(SlideDirection d) {
  return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft ? 0 : 1;
}
inline bool SlideReversed(SlideDirection d) {
  return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom;
}
}  // namespace detail

}  // namespace sc
