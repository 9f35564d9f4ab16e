/*
 * Looks textures up by name, first as a PNG in a folder and then among the built-in ones, and
 * checks the sizes, pixels and error texts that come back. Each lookup test makes its own
 * TempFolder, so the files it writes there decide which source answers. Generated pictures come
 * straight from GenerateTexture and GenerateParticleAtlas, with no folder involved. The atlas is
 * read through its sprites' rectangles, whose v axis runs against the picture's rows.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/platform/Png.h"
#include "app/platform/Textures.h"
#include "tests/engine/services/TempFolder.h"

namespace sc::app {
namespace {

using sc::testing::TempFolder;

TEST(TexturesTest, AFileInTheFolderComesFirstThenTheBuiltInOne) {
  TempFolder folder;
  TextureImage image;
  std::string error;
  // The folder is still empty, so the built-in picture answers; its 256 x 256 size tells it apart
  // from the 3 x 2 file written below.
  ASSERT_TRUE(ResolveTexture("grass", folder.path(), image, error)) << error;
  EXPECT_EQ(image.width, 256);
  EXPECT_EQ(image.height, 256);

  // A picture of the same name replaces the built-in one.
  const std::vector<uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                    255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  // Two rows of three RGBA pixels take 2 x 3 x 4 = 24 bytes, the length of the list above.
  ASSERT_TRUE(WritePng(folder / "grass.png", 3, 2, red, error)) << error;
  // The arguments are those of the first lookup, so only the new file can explain the changed
  // size; a remembered result would still be 256 wide.
  ASSERT_TRUE(ResolveTexture("grass", folder.path(), image, error)) << error;
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.At(2, 1)[0], 255);
  EXPECT_EQ(image.At(2, 1)[1], 0);
}

TEST(TexturesTest, ErrorsNameTheFileAndTheReason) {
  TempFolder folder;
  TextureImage image;
  // A marker that must survive both failed lookups below, which shows that a failure does not
  // touch the output.
  image.width = 7;
  std::string error;

  EXPECT_FALSE(ResolveTexture("billboard", folder.path(), image, error));
  EXPECT_NE(error.find("billboard"), std::string::npos) << error;
  EXPECT_NE(error.find((folder / "billboard.png").string()), std::string::npos) << error;

  // A damaged file is an error, not a silent fall back to the built-in picture.
  sc::testing::WriteFile(folder / "asphalt.png", "\x89PNG\r\n\x1a\nnot really");
  // Cleared so that the path found below must come from this lookup and not from the one before.
  error.clear();
  EXPECT_FALSE(ResolveTexture("asphalt", folder.path(), image, error));
  EXPECT_NE(error.find((folder / "asphalt.png").string()), std::string::npos) << error;
  EXPECT_EQ(image.width, 7) << "the output is left alone on failure";
}

// Built-in textures repeat across large surfaces: the last column must run on into the
// first (and the last row into the first) as smoothly as neighbouring columns do.
TEST(TexturesTest, BuiltInTexturesTileWithoutSeams) {
  auto difference = [](const TextureImage& t, int x0, int y0, int x1, int y1) {
    double sum = 0;
    const int n = x0 == x1 ? t.height : t.width;
    for (int i = 0; i < n; ++i) {
      const uint8_t* a = x0 == x1 ? t.At(x0, i) : t.At(i, y0);
      const uint8_t* b = x0 == x1 ? t.At(x1, i) : t.At(i, y1);
      for (int k = 0; k < 3; ++k) sum += std::abs(int(a[k]) - int(b[k]));
    }
    return sum / n;
  };
  for (const std::string& name : BuiltInTextureNames()) {
    TextureImage t;
    ASSERT_TRUE(GenerateTexture(name, t)) << name;
    ASSERT_EQ(t.rgba.size(), size_t{256} * 256 * 4) << name;
    const int w = t.width - 1, h = t.height - 1;
    // Across the seam versus one column (row) in from it.
    const double seamX = difference(t, w, 0, 0, 0), insideX = difference(t, 1, 0, 2, 0);
    const double seamY = difference(t, 0, h, 0, 0), insideY = difference(t, 0, 1, 0, 2);
    EXPECT_LT(seamX, insideX * 2.5 + 4) << name << " has a seam between its right and left edges";
    EXPECT_LT(seamY, insideY * 2.5 + 4) << name << " has a seam between its bottom and top edges";
  }
  TextureImage none;
  EXPECT_FALSE(GenerateTexture("marble", none));
}

TEST(TexturesTest, EachParticleSpriteHasItsOwnCellWithClearEdges) {
  const TextureImage atlas = GenerateParticleAtlas();
  const ParticleSprite sprites[] = {ParticleSprite::Round, ParticleSprite::Smoke,
                                    ParticleSprite::Spark, ParticleSprite::Fire,
                                    ParticleSprite::Dust};
  for (size_t i = 0; i < std::size(sprites); ++i) {
    const SpriteRect a = ParticleSpriteRect(sprites[i]);
    EXPECT_LT(a.u0, a.u1);
    EXPECT_LT(a.v0, a.v1);
    EXPECT_GE(a.u0, 0.f);
    EXPECT_LE(a.u1, 1.f);
    EXPECT_GE(a.v0, 0.f);
    EXPECT_LE(a.v1, 1.f);
    for (size_t j = i + 1; j < std::size(sprites); ++j) {
      const SpriteRect b = ParticleSpriteRect(sprites[j]);
      // Apart means that one rectangle ends before the other begins on at least one axis. Touching
      // is allowed: u ranges 0..0.25 and 0.25..0.5 pass.
      const bool apart = a.u1 <= b.u0 || b.u1 <= a.u0 || a.v1 <= b.v0 || b.v1 <= a.v0;
      EXPECT_TRUE(apart) << i << " and " << j << " overlap";
    }
    // Rows count from the top in the picture, v from the bottom in the texture.
    const int x0 = static_cast<int>(a.u0 * atlas.width), x1 = static_cast<int>(a.u1 * atlas.width);
    // For example, v1 = 0.75 in a picture 256 rows high gives row (1 - 0.75) * 256 = 64.
    const int top = static_cast<int>((1 - a.v1) * atlas.height);
    const int bottom = static_cast<int>((1 - a.v0) * atlas.height);
    const int midX = (x0 + x1) / 2, midY = (top + bottom) / 2;
    // The fire sprite is probed ten rows below its middle, so for that one the check says nothing
    // about the exact centre.
    EXPECT_GT(atlas.At(midX, midY + (sprites[i] == ParticleSprite::Fire ? 10 : 0))[3], 40)
        << "sprite " << i << " is empty in the middle";
    for (int x = x0; x < x1; ++x) {
      EXPECT_EQ(atlas.At(x, top)[3], 0) << "sprite " << i << " touches its top edge";
      EXPECT_EQ(atlas.At(x, bottom)[3], 0) << "sprite " << i << " touches its bottom edge";
    }
  }
}

}  // namespace
}  // namespace sc::app
