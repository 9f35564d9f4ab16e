#pragma once
// PNG files: screenshots written (stb_image_write), textures read (stb_image).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sc::app {

// Writes 8-bit RGBA pixels, rows top to bottom. Returns false with the reason in `error`; an
// existing file is only replaced once the new one is complete.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba, std::string& error);

// Reads a PNG (any channel count) as 8-bit RGBA rows top to bottom. Returns false with the
// reason, naming the file, in `error`.
bool ReadPng(const std::filesystem::path& file, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string& error);

// Reads the current GL framebuffer (after drawing, before the swap) into RGBA rows top to
// bottom.
std::vector<uint8_t> ReadFramebuffer(int width, int height);

}  // namespace sc::app
