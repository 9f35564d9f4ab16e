/*
 * Rasterises glyphs on first use into one shared coverage image and answers text measurements from
 * the same faces. Load opens the fonts; GetGlyph consults its cache and on a miss has Place
 * reserve a spot, draws the glyph there and raises the version. Space is handed out in rows from
 * the top down and comes back only through Clear, which wipes pixels and cache together. Glyphs
 * and metrics both go through RoundSize, so advances, kerning and line heights belong to the same
 * whole pixel size.
 */
#include "app/platform/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace sc::app {

// stbtt_fontinfo keeps a pointer into `bytes`, so the font data must stay put and unchanged for as
// long as `info` is used.
struct FontAtlas::FaceData {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  float ScaleFor(float pixelSize) const { return stbtt_ScaleForPixelHeight(&info, pixelSize); }
};

namespace {

std::unique_ptr<std::vector<unsigned char>> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  auto bytes = std::make_unique<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                            std::istreambuf_iterator<char>());
  return bytes;
}

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::filesystem::path& regular,
                                           const std::filesystem::path& bold, std::string& error) {
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  const std::filesystem::path* files[2] = {&regular, &bold};
  for (int f = 0; f < 2; ++f) {
    auto bytes = ReadFile(*files[f]);
    auto face = std::make_unique<FaceData>();
    if (bytes && !bytes->empty()) {
      // Moved into the face before stbtt_InitFont, so that the pointer it stores refers to the
      // final buffer.
      face->bytes = std::move(*bytes);
      if (!stbtt_InitFont(&face->info, face->bytes.data(),
                          stbtt_GetFontOffsetForIndex(face->bytes.data(), 0))) {
        face.reset();
      }
    } else {
      face.reset();
    }
    if (!face) {
      if (f == 0) {
        error = "cannot read the font " + files[f]->string();
        return nullptr;
      }
      continue;  // bold falls back to regular
    }
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    atlas->faces_[f] = std::move(face);
  }
  atlas->pixels_.assign(static_cast<size_t>(kSize) * kSize, 0);
  atlas->Clear();
  return atlas;
}

// Defined here because the unique_ptrs need the complete FaceData to delete it, and the header
// only declares it.
FontAtlas::~FontAtlas() = default;

// Whole sizes bound the number of cached variants: 13.4 gives 13, 13.5 gives 14, and 2 is raised
// to 4.
int FontAtlas::RoundSize(float pixelSize) const {
  return std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 160);
}

void FontAtlas::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  glyphs_.clear();
  // A solid white block at the origin: untextured UI quads sample it, so one shader and one
  // texture draw both shapes and text.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pixels_[y * kSize + x] = 255;
  // Packing starts right of the white block with a gap of two pixels. The first shelf counts as 6
  // high, so the next one starts at y = 7 or lower, clear of the block.
  shelfX_ = 6;
  shelfY_ = 0;
  shelfHeight_ = 6;
  ++version_;
}

// Fills a shelf from left to right and opens the next below its tallest glyph, leaving a pixel
// between neighbours. Returns false when no room is left, possibly after moving on to a new shelf.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
  if (w + 2 > kSize || h + 2 > kSize) return false;
  if (shelfX_ + w + 1 > kSize) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > kSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const Glyph& FontAtlas::GetGlyph(uint32_t codepoint, float pixelSize, Face face) {
  // Replacing a missing face before the key is built lets bold requests share the regular face's
  // cache entries.
  if (!faces_[face]) face = kRegular;
  const int size = RoundSize(pixelSize);
  // The face sits in the top byte, the size from bit 32 and the codepoint in the low 32 bits. The
  // size is at most 160, so the parts cannot overlap.
  const uint64_t key = (uint64_t(face) << 56) | (uint64_t(size) << 32) | codepoint;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  const FaceData& fd = *faces_[face];
  const float scale = fd.ScaleFor(static_cast<float>(size));
  int index = stbtt_FindGlyphIndex(&fd.info, static_cast<int>(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&fd.info, index, &advance, &bearing);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&fd.info, index, scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  Glyph g;
  g.advance = advance * scale;
  // A space has an advance but an empty box, so it is cached without taking atlas room.
  if (w > 0 && h > 0) {
    int px = 0, py = 0;
    if (!Place(w, h, px, py)) {
      // Drops every glyph handed out so far, including those fetched earlier for the same line of
      // text.
      Clear();
      if (!Place(w, h, px, py)) return glyphs_[key] = g;  // larger than the whole atlas
    }
    stbtt_MakeGlyphBitmap(&fd.info, pixels_.data() + py * kSize + px, w, h, kSize, scale, scale,
                          index);
    ++version_;
    g.x0 = static_cast<float>(x0);
    g.y0 = static_cast<float>(y0);
    g.x1 = static_cast<float>(x1);
    g.y1 = static_cast<float>(y1);
    g.u0 = static_cast<float>(px) / kSize;
    g.v0 = static_cast<float>(py) / kSize;
    g.u1 = static_cast<float>(px + w) / kSize;
    g.v1 = static_cast<float>(py + h) / kSize;
  }
  return glyphs_[key] = g;
}

float FontAtlas::Kerning(uint32_t a, uint32_t b, float pixelSize, Face face) const {
  if (!faces_[face]) face = kRegular;
  const FaceData& fd = *faces_[face];
  return stbtt_GetCodepointKernAdvance(&fd.info, static_cast<int>(a), static_cast<int>(b)) *
         fd.ScaleFor(static_cast<float>(RoundSize(pixelSize)));
}

float FontAtlas::ascent(float pixelSize) const {
  return faces_[0]->ascent * faces_[0]->ScaleFor(static_cast<float>(RoundSize(pixelSize)));
}

float FontAtlas::descent(float pixelSize) const {
  // stb_truetype gives the descent as a negative number for below the baseline, so the sign is
  // turned.
  return -faces_[0]->descent * faces_[0]->ScaleFor(static_cast<float>(RoundSize(pixelSize)));
}

float FontAtlas::lineHeight(float pixelSize) const {
  const FaceData& fd = *faces_[0];
  return (fd.ascent - fd.descent + fd.lineGap) *
         fd.ScaleFor(static_cast<float>(RoundSize(pixelSize)));
}

float FontAtlas::MeasureLine(std::string_view utf8, float pixelSize, Face face) {
  float width = 0;
  uint32_t previous = 0;
  for (size_t i = 0; i < utf8.size();) {
    uint32_t c = NextCodepoint(utf8, i);
    if (previous) width += Kerning(previous, c, pixelSize, face);
    width += GetGlyph(c, pixelSize, face).advance;
    previous = c;
  }
  return width;
}

uint32_t FontAtlas::NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // The lead byte's high bits tell how many bytes follow. E2 82 AC has two: E2 & 0F gives 2, then
  // six bits from each follower make 0x20AC.
  const int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0) {
    // Steps over the one bad byte, so a caller's loop moves on even through malformed text.
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    // A sequence cut short (by the end or by a byte that does not continue it) is one
    // replacement character; the byte that broke it starts the next character.
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
      i += k;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

}  // namespace sc::app
