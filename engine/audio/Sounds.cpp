/*
 * Turns WAV files into mono clips and caches them by the path they were asked for. Load tries the
 * cache, then LoadFile reads the whole file and Decode parses its bytes. Failures travel back up
 * as text, and only Load logs them. The cache is shared by all callers and has no lock.
 */
#include "engine/audio/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/Log.h"

namespace sc {
namespace {

struct SoundCache {
  std::filesystem::path folder = std::filesystem::path(SC_SOURCE_DIR) / "content" / "sounds";
  // Keyed by the path exactly as passed to Load, so "Sounds/hit" and "hit" make two entries.
  // std::less<> allows lookup by string_view without building a string.
  std::map<std::string, AudioClipPtr, std::less<>> clips;
};

SoundCache& Cache() {
  // Never deleted, so the cache stays usable while other statics are destroyed at exit.
  static auto* cache = new SoundCache;
  return *cache;
}

// Assembles little-endian bytes one at a time, so neither alignment nor the host's byte order
// matters: 01 02 00 00 gives 513.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

// One sample of `bits` at p, as -1..1.
float Sample(const uint8_t* p, int bits, bool isFloat) {
  switch (bits) {
    case 8:
      // 8-bit samples are unsigned around 128: 0 becomes -1, 128 becomes 0.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<int16_t>(U16(p)) / 32768.0f;
    case 24: {
      // The bytes go into the top 24 bits so that the shift back down carries the sign: FF FF FF
      // becomes -1, not 16777215.
      int32_t v = int32_t(p[0]) << 8 | int32_t(p[1]) << 16 | int32_t(p[2]) << 24;
      return static_cast<float>(v >> 8) / 8388608.0f;
    }
    default: {
      const uint32_t raw = U32(p);
      if (isFloat) {
        float f;
        std::memcpy(&f, &raw, sizeof f);
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
      }
      return static_cast<float>(static_cast<int32_t>(raw) / 2147483648.0);
    }
  }
}

}  // namespace

// Returns null on failure and, if error is given, stores the reason there; success leaves error
// untouched. Samples are converted only after the chunk walk, so the format and data chunks may
// come in either order.
AudioClipPtr Sounds::Decode(std::span<const uint8_t> bytes, std::string name, std::string* error) {
  auto fail = [&](const std::string& why) -> AudioClipPtr {
    if (error) *error = why;
    return nullptr;
  };
  const uint8_t* b = bytes.data();
  const size_t size = bytes.size();
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return fail("not a WAV file (no RIFF/WAVE header)");

  bool haveFormat = false;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t at = 12;
  while (at + 8 <= size) {
    const uint8_t* chunk = b + at;
    const size_t length = U32(chunk + 4);
    const size_t body = at + 8;
    // Compared by subtraction, which cannot wrap: the loop condition guarantees body <= size.
    if (length > size - body) {
      // Only the sample data may be cut short by a writer that never came back to fix the
      // size; anything else running past the end is damage.
      if (std::memcmp(chunk, "data", 4) != 0)
        return fail("chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                    "' runs past the end of the file");
      return fail("sample data is cut short (" + std::to_string(size - body) + " of " +
                  std::to_string(length) + " bytes)");
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16) return fail("format chunk too short");
      format = U16(b + body);
      channels = U16(b + body + 2);
      rate = U32(b + body + 4);
      bits = U16(b + body + 14);
      // The extensible format keeps the real encoding in the first two bytes of its sub-format
      // field, at offset 24.
      if (format == kExtensible && length >= 26) format = U16(b + body + 24);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = b + body;
      dataSize = length;
    }
    at = body + length + (length & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) return fail("no format chunk");
  if (!data) return fail("no sample data");
  const bool isFloat = format == kFloat;
  if (format != kPcm && !isFloat)
    return fail("unsupported encoding " + std::to_string(format) + " (PCM or float only)");
  // Together with the channel check below, this keeps frameBytes above zero for the division.
  if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return fail("unsupported sample size of " + std::to_string(bits) + " bits");
  if (channels == 0) return fail("no channels");
  if (rate == 0 || rate > 384000) return fail("sample rate " + std::to_string(rate) + " Hz");

  const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
  // Rounds down, dropping a partial last frame: 10 bytes of 16-bit stereo give 2 frames.
  const size_t frames = dataSize / frameBytes;
  if (frames > static_cast<size_t>(std::numeric_limits<int>::max())) return fail("too long");
  std::vector<float> mono(frames);
  // Averaging the channels keeps the mix within -1..1: left 1 and right 0 give 0.5.
  const float scale = 1.0f / channels;
  for (size_t f = 0; f < frames; ++f) {
    float sum = 0.0f;
    const uint8_t* p = data + f * frameBytes;
    for (int c = 0; c < channels; ++c) sum += Sample(p + c * (bits / 8), bits, isFloat);
    mono[f] = sum * scale;
  }
  return AudioClip::Create(std::move(name), std::move(mono), static_cast<int>(rate));
}

AudioClipPtr Sounds::LoadFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file.string() + ": cannot open the file";
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  std::string why;
  AudioClipPtr clip = Decode(bytes, file.stem().string(), &why);
  if (!clip && error) *error = file.string() + ": " + why;
  return clip;
}

AudioClipPtr Sounds::Load(std::string_view path) {
  SoundCache& cache = Cache();
  if (auto it = cache.clips.find(path); it != cache.clips.end()) return it->second;
  std::string_view name = path;
  // Only the file lookup loses the prefix; the cache key and the log message keep the full path.
  if (name.substr(0, 7) == "Sounds/") name.remove_prefix(7);
  std::string error;
  AudioClipPtr clip = LoadFile(cache.folder / (std::string(name) + ".wav"), &error);
  if (!clip) {
    Log::Error("Sounds: '" + std::string(path) + "': " + error);
    return nullptr;
  }
  // Only successes are stored, so a failed path is read and logged again on the next call.
  cache.clips.emplace(std::string(path), clip);
  return clip;
}

std::filesystem::path Sounds::folder() { return Cache().folder; }
void Sounds::folder(std::filesystem::path value) {
  Cache().folder = std::move(value);
  // Cached clips came from the old folder and would otherwise still be returned. Clips already
  // handed out live on through their shared pointers.
  Cache().clips.clear();
}
void Sounds::UnloadAll() { Cache().clips.clear(); }

}  // namespace sc
