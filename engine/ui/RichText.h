#pragma once
// A label whose text carries style tags, parsed into runs of equal style:
//   <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> ... </color>
//   <size=N> ... </size>    (N in points)
//   <b> ... </b>, <i> ... </i>
// Tags nest. A tag that is not understood (unknown name, bad value, a closing tag with nothing
// open) is shown as the literal text it is; tags still open at the end apply to the end.
// Colour names: aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey, gray,
// lightblue, lime, magenta, maroon, navy, olive, orange, purple, red, silver, teal, white,
// yellow.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Text.h"

namespace sc {

struct TextRun {
  std::string text;
  Color color;
  int size = 0;
  bool bold = false;
  bool italic = false;
};

class RichText : public Text {
  SC_OBJECT(RichText, Text)

  // Runs for the current text with the label's colour, size and weight as the outer style.
  // Parsed again only when the text or the outer style changed.
  const std::vector<TextRun>& runs() const;
  // The text without its tags.
  std::string plainText() const;

  static std::vector<TextRun> Parse(std::string_view text, const TextRun& outer);

 private:
  mutable std::vector<TextRun> runs_;
  mutable std::string parsedText_;
  mutable TextRun parsedStyle_;
  mutable bool parsed_ = false;
};

}  // namespace sc
