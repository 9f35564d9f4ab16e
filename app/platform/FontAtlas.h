#pragma once
// Glyphs rasterised on demand with stb_truetype into one 8-bit coverage atlas. The atlas is
// CPU-side; the renderer uploads it when `version()` changes. When it fills up it starts over
// (every cached glyph is dropped and the version bumps), so callers re-fetch glyphs each frame
// instead of keeping Glyph pointers.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sc::app {

struct Glyph {
  // Quad corners relative to the pen on the baseline, in pixels, y pointing down.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float advance = 0;
};

class FontAtlas {
 public:
  enum Face { kRegular = 0, kBold = 1 };
  static constexpr int kSize = 1024;
  static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  // Loads the regular face and, when present, the bold one (else bold uses the regular face).
  // Null with the reason in `error` when the regular face cannot be read.
  static std::unique_ptr<FontAtlas> Load(const std::filesystem::path& regular,
                                         const std::filesystem::path& bold, std::string& error);
  static std::unique_ptr<FontAtlas> LoadDefault(std::string& error) {
    return Load(kRegularPath, kBoldPath, error);
  }
  ~FontAtlas();

  // The glyph of `codepoint` at `pixelSize` (rounded, clamped to 4..160); a missing character
  // comes back as the font's fallback box.
  const Glyph& GetGlyph(uint32_t codepoint, float pixelSize, Face face = kRegular);
  float Kerning(uint32_t a, uint32_t b, float pixelSize, Face face = kRegular) const;
  float ascent(float pixelSize) const;   // above the baseline, positive
  float descent(float pixelSize) const;  // below the baseline, positive
  float lineHeight(float pixelSize) const;
  // Width of a single line of plain UTF-8 text.
  float MeasureLine(std::string_view utf8, float pixelSize, Face face = kRegular);

  const std::vector<uint8_t>& pixels() const { return pixels_; }
  uint32_t version() const { return version_; }
  size_t glyphCount() const { return glyphs_.size(); }

  // Decodes one UTF-8 character at `i` (advancing it); malformed bytes decode as U+FFFD.
  static uint32_t NextCodepoint(std::string_view text, size_t& i);

 private:
  FontAtlas() = default;
  struct FaceData;
  bool Place(int w, int h, int& x, int& y);
  void Clear();
  int RoundSize(float pixelSize) const;

  std::unique_ptr<FaceData> faces_[2];
  std::vector<uint8_t> pixels_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  uint32_t version_ = 1;
};

}  // namespace sc::app
