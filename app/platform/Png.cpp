/*
 * Moves RGBA pixels between PNG files, memory and the GL framebuffer. Pixels from ReadFramebuffer
 * are already in the row order and size WritePng expects, so a screenshot is one call feeding the
 * other. The file functions report failure through their return value and `error`.
 */
#include "app/platform/Png.h"

#include <system_error>

#include "app/platform/Gl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace sc::app {

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba, std::string& error) {
  // The buffer must match exactly, because the encoder gets only a pointer: 2x3 pixels need 24
  // bytes.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error =
        "screenshot has no pixels (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
  }
  std::filesystem::path partial = file;
  // Appends to the whole name, so shot.png becomes shot.png.partial in the same folder and the
  // final step is a plain rename.
  partial += ".partial";
  if (!stbi_write_png(partial.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "cannot write " + partial.string();
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    error = "cannot move the screenshot to " + file.string() + ": " + ec.message();
    // This reuses `ec`, so the message has to be built first.
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

bool ReadPng(const std::filesystem::path& file, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no image file " + file.string();
    return false;
  }
  int channels = 0;
  // The last argument forces four channels out, whatever count the file reports in `channels`.
  unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (!data) {
    error = "cannot read " + file.string() + " as PNG: " + stbi_failure_reason();
    return false;
  }
  rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
  stbi_image_free(data);
  return true;
}

std::vector<uint8_t> ReadFramebuffer(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom to top.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> line(row);
  // Swaps rows from the outside in; with height 5, rows 0-4 and 1-3 trade places and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = pixels.data() + y * row;
    uint8_t* b = pixels.data() + (height - 1 - y) * row;
    std::copy(a, a + row, line.data());
    std::copy(b, b + row, a);
    std::copy(line.data(), line.data() + row, b);
  }
  // Forces opaque alpha, so values left by blending don't make the picture see-through.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

}  // namespace sc::app
