#pragma once
// Texture pictures on the CPU: read from the content's textures folder, or generated in code
// (the built-in surfaces and the particle sprite atlas). No GL: devices upload what these
// return.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ParticleSystem.h"

namespace sc::app {

// 8-bit RGBA in sRGB, rows top to bottom.
struct TextureImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4];
  }
};

// Where material textures are looked up: textures/ beside the catalogue folder.
std::filesystem::path TextureFolder();

// The names of the textures generated in code: "asphalt" (a road with lane marks along v),
// "facade" (a wall with two by two windows, glass in the alpha), "grass", "concrete", "sand" (wind
// ripples across v).
const std::vector<std::string>& BuiltInTextureNames();

// The built-in texture `name` (256 x 256, tiling); false for an unknown name.
bool GenerateTexture(std::string_view name, TextureImage& out);

// Material texture `name`: <folder>/<name>.png when that file exists, else the built-in one.
// False, with the file and the reason in `error`, when the file cannot be read or neither
// exists.
bool ResolveTexture(std::string_view name, const std::filesystem::path& folder, TextureImage& out,
                    std::string& error);

// The particle sprites, one cell per ParticleSprite, each white with its shape in the alpha.
TextureImage GenerateParticleAtlas();

// The sprite's rectangle in the atlas in texture coordinates, for pictures uploaded with their
// top row at v = 1 (as devices upload every TextureImage): the sprite's top is at v1.
struct SpriteRect {
  float u0, v0, u1, v1;
};
SpriteRect ParticleSpriteRect(ParticleSprite sprite);

}  // namespace sc::app
