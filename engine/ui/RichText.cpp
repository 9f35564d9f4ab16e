/*
 * Turns a label's tagged text into runs of equal style and caches the result. Parse scans the text
 * once, keeping a stack of colours, a stack of sizes and counters for bold and italic, and each
 * stretch of literal text takes the style those hold when it is emitted. ParseColor and ParseSize
 * check tag values, and a value they reject leaves the tag in the text as typed. runs() parses
 * again only when the text or outer style differs from the cached one, and plainText() joins those
 * runs.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace sc {
namespace {

struct NamedColor {
  const char* name;
  uint32_t rgb;
};
// Names must be lower case, because ParseColor lowers only the typed text before comparing. Values
// are 0xRRGGBB without alpha.
constexpr NamedColor kColors[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00}};

std::optional<Color> ParseColor(std::string_view v) {
  // One matching pair of quotes is dropped, so "red" in single or double quotes reads like a bare
  // red.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    uint32_t bits = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), bits, 16);
    // The end check rejects trailing junk: 12345g stops at the g and fails instead of giving a
    // colour from five digits.
    if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    // Six digits carry no alpha, so opaque is appended: ff0000 becomes 0xff0000ff, the same layout
    // that eight digits give.
    if (v.size() == 6) bits = (bits << 8) | 0xffu;
    return Color(Color32(static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
                         static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)));
  }
  for (const NamedColor& c : kColors) {
    // Equal lengths keep the index into c.name in bounds below and stop a prefix from matching.
    if (v.size() != std::char_traits<char>::length(c.name)) continue;
    bool same = true;
    for (size_t i = 0; i < v.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(v[i])) == c.name[i];
    if (same)
      return Color(Color32(static_cast<uint8_t>(c.rgb >> 16), static_cast<uint8_t>(c.rgb >> 8),
                           static_cast<uint8_t>(c.rgb)));
  }
  return std::nullopt;
}

std::optional<int> ParseSize(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  int n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // Zero, negative numbers, overflow and trailing text such as 12px all fail, so a size on the
  // stack is at least 1.
  if (ec != std::errc() || end != v.data() + v.size() || n <= 0) return std::nullopt;
  return n;
}

bool SameStyle(const TextRun& a, const TextRun& b) {
  return a.color == b.color && a.size == b.size && a.bold == b.bold && a.italic == b.italic;
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, const TextRun& outer) {
  std::vector<TextRun> runs;
  std::vector<Color> colors;
  std::vector<int> sizes;
  int bold = 0, italic = 0;
  // The innermost open colour and size win over the outer ones. Bold and italic can only be added,
  // so a tag cannot switch off an outer bold.
  auto style = [&] {
    TextRun s = outer;
    s.text.clear();
    if (!colors.empty()) s.color = colors.back();
    if (!sizes.empty()) s.size = sizes.back();
    s.bold = outer.bold || bold > 0;
    s.italic = outer.italic || italic > 0;
    return s;
  };
  auto emit = [&](std::string_view piece) {
    if (piece.empty()) return;
    TextRun s = style();
    // Merging into the last run keeps neighbouring runs different in style, even after a rejected
    // tag or an empty pair such as <b></b> has split the text.
    if (!runs.empty() && SameStyle(runs.back(), s)) {
      runs.back().text += piece;
      return;
    }
    s.text = std::string(piece);
    runs.push_back(std::move(s));
  };
  // Applies one tag's body (between < and >); false when it is not a tag we understand.
  auto apply = [&](std::string_view tag) {
    if (tag == "b") return ++bold, true;
    if (tag == "i") return ++italic, true;
    // Counting lets <b><b>x</b>y</b> keep y bold. Each kind of tag is tracked apart from the
    // others, so </b> may close before an <i> opened inside it.
    if (tag == "/b") return bold > 0 ? (--bold, true) : false;
    if (tag == "/i") return italic > 0 ? (--italic, true) : false;
    if (tag == "/color") return colors.empty() ? false : (colors.pop_back(), true);
    if (tag == "/size") return sizes.empty() ? false : (sizes.pop_back(), true);
    if (tag.starts_with("color=")) {
      auto c = ParseColor(tag.substr(6));
      return c ? (colors.push_back(*c), true) : false;
    }
    if (tag.starts_with("size=")) {
      auto n = ParseSize(tag.substr(5));
      return n ? (sizes.push_back(*n), true) : false;
    }
    return false;
  };

  size_t literalStart = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos) break;
    std::string_view body = text.substr(i + 1, close - i - 1);
    // The text before the tag goes out in the style before it; a tag that is not understood
    // changes nothing and stays part of the literal text (merged into the same run).
    emit(text.substr(literalStart, i - literalStart));
    literalStart = i;
    if (apply(body)) {
      i = close + 1;
      literalStart = i;
    } else {
      // Only the '<' is skipped, so a real tag inside the rejected body is still found: a<<b>x
      // gives a plain "a<" and a bold "x".
      ++i;
    }
  }
  emit(text.substr(literalStart));
  return runs;
}

const std::vector<TextRun>& RichText::runs() const {
  TextRun outer;
  outer.color = color();
  outer.size = fontSize();
  outer.bold = bold();
  // The returned reference is to the cache itself, so a later call that parses again replaces what
  // the caller sees.
  if (!parsed_ || parsedText_ != text() || !SameStyle(parsedStyle_, outer)) {
    runs_ = Parse(text(), outer);
    parsedText_ = text();
    parsedStyle_ = outer;
    parsed_ = true;
  }
  return runs_;
}

std::string RichText::plainText() const {
  std::string out;
  for (const TextRun& r : runs()) out += r.text;
  return out;
}

}  // namespace sc
