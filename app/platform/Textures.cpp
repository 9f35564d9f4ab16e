#include "app/platform/Textures.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "app/platform/Png.h"
#include "engine/core/Resources.h"

namespace sc::app {
namespace {

constexpr int kSize = 256;

float Hash(int x, int y, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               salt * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffff) / 16777216.f;
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise on a lattice of `period` cells that wraps, so the picture tiles: u, v in 0..1.
float Noise(float u, float v, int period, uint32_t salt) {
  const float x = u * period, y = v * period;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = Smooth(x - x0), fy = Smooth(y - y0);
  auto at = [&](int i, int j) {
    return Hash(((i % period) + period) % period, ((j % period) + period) % period, salt);
  };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Octaves of Noise from `period` cells upwards; 0..1.
float Fbm(float u, float v, int period, int octaves, uint32_t salt) {
  float sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += Noise(u, v, period << o, salt + o * 31u) * amplitude;
    weight += amplitude;
    amplitude *= 0.5f;
  }
  return sum / weight;
}

float SmoothStep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

struct Rgb {
  float r, g, b;
};
Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Shade(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

template <class Pixel>
TextureImage Paint(int width, int height, Pixel&& pixel) {
  TextureImage image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgb c{1, 1, 1};
      float a = 1;
      pixel(x, y, c, a);
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = Byte(c.r);
      p[1] = Byte(c.g);
      p[2] = Byte(c.b);
      p[3] = Byte(a);
    }
  }
  return image;
}

// A two-lane road across u (kerb to kerb), running along v: worn edge lines and a dashed
// centre line on grainy asphalt with a few darker patches. Light grey, like the other surfaces:
// the material's colour gives the road its darkness, so that a dark material still leaves
// room below it for shadows to show.
TextureImage Asphalt() {
  return Paint(kSize, kSize, [](int x, int y, Rgb& c, float& a) {
    const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
    float g = 0.72f + 0.2f * Fbm(u, v, 16, 4, 11) + 0.18f * (Hash(x, y, 5) - 0.5f);
    g *= 1 - 0.12f * SmoothStep(0.55f, 0.7f, Fbm(u, v, 4, 3, 23));  // patched tar
    c = {g * 0.97f, g, g * 1.04f};
    a = 0.35f;
    const float wear = 0.75f + 0.25f * Fbm(u, v, 32, 2, 41);
    const bool edge = (u > 0.055f && u < 0.085f) || (u > 0.915f && u < 0.945f);
    const bool centre = u > 0.488f && u < 0.512f && std::fmod(v * 2, 1.f) < 0.55f;
    if (edge || centre) {
      c = Mix(c, Rgb{0.93f, 0.92f, 0.86f}, wear);
      a = 0.5f;
    }
  });
}

// Two by two bays of a plastered wall, each with a framed window and a floor band under it.
// Walls are near white (the material colour tints them); glass is dark, reflective in the
// alpha, with a few panes lit from inside.
TextureImage Facade() {
  return Paint(kSize, kSize, [](int x, int y, Rgb& c, float& a) {
    const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
    const int bx = x % 128, by = y % 128, bay = (x / 128) + 2 * (y / 128);
    const float plaster = 0.86f + 0.07f * Fbm(u, v, 16, 3, 3) + 0.03f * (Hash(x, y, 9) - 0.5f);
    c = {plaster, plaster, plaster * 0.98f};
    a = 0.12f;
    if (by >= 118) c = Shade(c, 0.8f);  // the floor slab
    if (by >= 116 && by < 118) c = Shade(c, 0.7f);
    const int left = 28, right = 100, top = 20, bottom = 100;
    if (bx >= left - 5 && bx < right + 5 && by >= bottom && by < bottom + 6)
      c = Shade(c, 0.92f);  // the sill
    if (bx >= left && bx < right && by >= top && by < bottom) {
      const bool frame = bx < left + 4 || bx >= right - 4 || by < top + 4 || by >= bottom - 4 ||
                         (bx >= 62 && bx < 66);
      if (frame) {
        c = {0.3f, 0.31f, 0.33f};
        a = 0.4f;
      } else {
        const float t = static_cast<float>(by - top) / (bottom - top);
        Rgb glass = Mix(Rgb{0.32f, 0.42f, 0.55f}, Rgb{0.14f, 0.18f, 0.25f}, t);
        // A soft diagonal glint.
        const float d = std::fabs((bx - left) - (by - top) * 0.8f - 20.f);
        glass = Mix(glass, Rgb{0.6f, 0.68f, 0.78f}, 0.35f * (1 - SmoothStep(0, 10, d)));
        if (bay == 1) glass = Mix(Rgb{0.98f, 0.86f, 0.58f}, Rgb{0.8f, 0.62f, 0.36f}, t);
        c = glass;
        a = bay == 1 ? 0.5f : 1.f;
      }
    }
  });
}

TextureImage Grass() {
  return Paint(kSize, kSize, [](int x, int y, Rgb& c, float& a) {
    const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
    const float patches = Fbm(u, v, 2, 5, 7);
    c = Mix(Rgb{0.3f, 0.44f, 0.19f}, Rgb{0.4f, 0.53f, 0.22f}, SmoothStep(0.25f, 0.75f, patches));
    // Blades: streaks a few texels tall.
    const float blade = Hash(x, y / 3, 17) - 0.5f;
    c = Shade(c, 1 + 0.22f * blade + 0.12f * (Fbm(u, v, 32, 2, 19) - 0.5f));
    c = Mix(c, Rgb{0.46f, 0.45f, 0.27f}, 0.3f * SmoothStep(0.6f, 0.8f, Fbm(u, v, 4, 3, 29)));
    a = 0.1f;
  });
}

// Poured slabs, two by two per tile, with joints, speckle and a few stains.
TextureImage Concrete() {
  return Paint(kSize, kSize, [](int x, int y, Rgb& c, float& a) {
    const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
    float g = 0.7f + 0.08f * (Fbm(u, v, 8, 4, 13) - 0.5f) + 0.05f * (Hash(x, y, 3) - 0.5f);
    g *= 1 - 0.07f * SmoothStep(0.5f, 0.75f, Fbm(u, v, 4, 3, 37));  // faint stains
    c = {g, g * 0.99f, g * 0.96f};
    if (x % 128 < 2 || y % 128 < 2) c = Shade(c, 0.62f);
    a = 0.15f;
  });
}

// Wind-rippled sand: soft crests across v, bent by low noise, over fine grain with a few
// darker grains and paler drifts. Matte.
TextureImage Sand() {
  return Paint(kSize, kSize, [](int x, int y, Rgb& c, float& a) {
    const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
    const float bend = 0.18f * Fbm(u, v, 2, 3, 53);
    const float ripple = 0.5f + 0.5f * std::sin((v + bend) * 6.2831853f * 12.f);
    const float crest = SmoothStep(0.55f, 1.f, ripple);
    c = Mix(Rgb{0.82f, 0.66f, 0.45f}, Rgb{0.9f, 0.76f, 0.55f},
            SmoothStep(0.3f, 0.7f, Fbm(u, v, 4, 4, 59)));
    c = Shade(c, 0.9f + 0.14f * crest + 0.08f * (Hash(x, y, 61) - 0.5f));
    if (Hash(x, y, 67) > 0.985f) c = Shade(c, 0.7f);
    a = 0.05f;
  });
}

}  // namespace

std::filesystem::path TextureFolder() {
  return Resources::catalogueFolder().parent_path() / "textures";
}

const std::vector<std::string>& BuiltInTextureNames() {
  static const std::vector<std::string> names = {"asphalt", "facade", "grass", "concrete", "sand"};
  return names;
}

bool GenerateTexture(std::string_view name, TextureImage& out) {
  if (name == "asphalt")
    out = Asphalt();
  else if (name == "facade")
    out = Facade();
  else if (name == "grass")
    out = Grass();
  else if (name == "concrete")
    out = Concrete();
  else if (name == "sand")
    out = Sand();
  else
    return false;
  return true;
}

bool ResolveTexture(std::string_view name, const std::filesystem::path& folder, TextureImage& out,
                    std::string& error) {
  const std::filesystem::path file = folder / (std::string(name) + ".png");
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    TextureImage image;
    if (!ReadPng(file, image.width, image.height, image.rgba, error)) return false;
    out = std::move(image);
    return true;
  }
  if (GenerateTexture(name, out)) return true;
  error = "no texture '" + std::string(name) + "': no file " + file.string() +
          " and no built-in texture of that name";
  return false;
}

namespace {

constexpr int kCell = 128, kColumns = 4, kRows = 2;

int SpriteIndex(ParticleSprite s) { return static_cast<int>(s); }

// Alpha of sprite `s` at (px, py) in -1..1 (py up); rgb brightness through `light`.
float SpriteAlpha(ParticleSprite s, float px, float py, float& light) {
  const float r = std::sqrt(px * px + py * py);
  const float u = px * 0.5f + 0.5f, v = py * 0.5f + 0.5f;
  light = 1;
  switch (s) {
    case ParticleSprite::Round:
      return 1 - SmoothStep(0.6f, 1.f, r);
    case ParticleSprite::Smoke: {
      const float n = Fbm(u, v, 4, 4, 101);
      light = 0.72f + 0.28f * n + 0.12f * py;  // lit from above
      return 0.9f * (1 - SmoothStep(0.25f, 1.f, r + (n - 0.5f) * 0.6f));
    }
    case ParticleSprite::Spark:
      return std::min(1.f, std::exp(-r * r * 9.f) * 1.2f);
    case ParticleSprite::Fire: {
      // A tongue: wide and dense low down, narrowing and breaking up towards the top.
      const float n = Fbm(u, v * 0.7f, 4, 4, 211);
      const float width = 0.75f * std::sqrt(std::clamp(0.5f - py * 0.5f, 0.f, 1.f)) + 0.08f;
      const float edge = std::fabs(px) / width + (n - 0.5f) * 0.7f;
      const float body = 1 - SmoothStep(0.45f, 1.f, edge);
      const float fade = 1 - SmoothStep(0.2f, 1.f, py + (n - 0.5f) * 0.5f);
      const float base = 1 - SmoothStep(0.6f, 1.f, -py);
      light = 0.7f + 0.3f * (1 - SmoothStep(0.f, 0.8f, edge));
      return std::clamp(body * fade * base * 1.15f, 0.f, 1.f);
    }
    case ParticleSprite::Dust: {
      const float n = Noise(u, v, 8, 307) * 0.5f + Noise(u, v, 32, 311) * 0.5f;
      return 0.55f * (1 - SmoothStep(0.15f, 1.f, r)) * (0.55f + 0.45f * n);
    }
  }
  return 0;
}

}  // namespace

TextureImage GenerateParticleAtlas() {
  constexpr ParticleSprite sprites[] = {ParticleSprite::Round, ParticleSprite::Smoke,
                                        ParticleSprite::Spark, ParticleSprite::Fire,
                                        ParticleSprite::Dust};
  TextureImage atlas = Paint(kCell * kColumns, kCell * kRows, [](int, int, Rgb& c, float& a) {
    c = {1, 1, 1};
    a = 0;
  });
  for (ParticleSprite s : sprites) {
    const int index = SpriteIndex(s);
    const int cx = (index % kColumns) * kCell, cy = (index / kColumns) * kCell;
    for (int y = 1; y < kCell - 1; ++y) {
      for (int x = 1; x < kCell - 1; ++x) {
        const float px = (x + 0.5f) / kCell * 2 - 1, py = 1 - (y + 0.5f) / kCell * 2;
        float light = 1;
        const float a = SpriteAlpha(s, px, py, light);
        uint8_t* p = &atlas.rgba[(static_cast<size_t>(cy + y) * atlas.width + cx + x) * 4];
        p[0] = p[1] = p[2] = Byte(light);
        p[3] = Byte(a);
      }
    }
  }
  return atlas;
}

SpriteRect ParticleSpriteRect(ParticleSprite sprite) {
  const int index = SpriteIndex(sprite);
  const float w = 1.f / kColumns, h = 1.f / kRows;
  const int col = index % kColumns, row = index / kColumns;
  // Half a texel in from the cell's edges so that filtering never reaches the next cell.
  const float iu = 0.5f / (kCell * kColumns), iv = 0.5f / (kCell * kRows);
  const float top = 1 - row * h;
  return {col * w + iu, top - h + iv, (col + 1) * w - iu, top - iv};
}

}  // namespace sc::app
