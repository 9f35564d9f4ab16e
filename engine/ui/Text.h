/*
 * Holds a label's string and style as plain values that the getters hand out and the setters
 * store; no layout or drawing happens here, and Reflect exposes the same private fields by name.
 */
#pragma once
// A text label: the string, its font size, colour (the graphic's) and alignment in its rect.
#include <string>

#include "engine/ui/Graphic.h"

namespace sc {

// Listed row by row from the top, three columns to a row, so value / 3 is the row and value % 3
// the column: MiddleRight is 5, row 1 and column 2.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

template <>
struct EnumNames<TextAnchor> {
  // Pairs each enumerator with its name; a new anchor needs its own entry here as well.
  static constexpr std::pair<TextAnchor, const char*> values[] = {
      {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
      {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
      {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
      {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
      {TextAnchor::LowerRight, "LowerRight"}};
};

class Text : public Graphic {
  SC_OBJECT(Text, Graphic)

  static void Reflect(Reflector<Text>& r) {
    r.Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize_)
        .Field("alignment", &Text::alignment_)
        .Field("bold", &Text::bold_)
        .Field("font", &Text::font_);
  }

  // The reference follows later changes, so copy the string to keep the old text.
  const std::string& text() const { return text_; }
  void text(std::string value) { text_ = std::move(value); }
  int fontSize() const { return fontSize_; }
  // At least 1.
  void fontSize(int value) { fontSize_ = value < 1 ? 1 : value; }
  TextAnchor alignment() const { return alignment_; }
  void alignment(TextAnchor a) { alignment_ = a; }
  bool bold() const { return bold_; }
  void bold(bool value) { bold_ = value; }
  // The font's name; empty is the default font.
  const std::string& font() const { return font_; }
  void font(std::string value) { font_ = std::move(value); }

 private:
  std::string text_;
  int fontSize_ = 24;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool bold_ = false;
  std::string font_;
};

}  // namespace sc
