/*
 * Builds WAV files in memory and checks what the decoder makes of them: mono samples for supported
 * encodings, a stated reason for refused files, and one or the other for cut or corrupted bytes.
 * The helpers nest, sample bytes into a chunk and chunks into a RIFF file, so a case can drop or
 * spoil a single part. The folder tests write such files to a temporary directory, point Sounds at
 * it and load them by name, checking that clips are shared and that failures are logged but not
 * kept.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/Sounds.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace sc {
namespace {

// WAV bytes built chunk by chunk, so a case can leave one out or damage it.
struct Wav {
  std::string bytes;

  // Lowest byte first, as WAV requires, whatever the host's byte order: 22050 is 0x5622 and
  // becomes 22 56 00 00.
  static std::string U32(uint32_t v) {
    return {char(v & 255), char(v >> 8 & 255), char(v >> 16 & 255), char(v >> 24 & 255)};
  }
  static std::string U16(uint16_t v) { return {char(v & 255), char(v >> 8 & 255)}; }
  static std::string Format(uint16_t encoding, uint16_t channels, uint32_t rate, uint16_t bits) {
    // Bytes in one frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4, and at 48000 Hz a
    // byte rate of 192000.
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    return "fmt " + U32(16) + U16(encoding) + U16(channels) + U32(rate) + U32(rate * block) +
           U16(block) + U16(bits);
  }
  static std::string Chunk(const char* id, const std::string& body) {
    // Exactly four characters of the id are read, so a short one needs its trailing space, as in
    // "fmt ".
    std::string c = std::string(id, 4) + U32(static_cast<uint32_t>(body.size())) + body;
    // The pad byte keeps the next chunk on an even offset and is not counted in the size: "abc"
    // states 3 but takes up 4 bytes.
    if (body.size() % 2) c += '\0';
    return c;
  }
  // RIFF header around `chunks`.
  static std::string File(const std::string& chunks) {
    // The size covers the "WAVE" tag and the chunks, not the 8 bytes of "RIFF" and the size
    // itself.
    return "RIFF" + U32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
  }
  static std::string Pcm16(std::initializer_list<int16_t> samples) {
    std::string s;
    // The cast keeps the two's complement bits, so -32768 is written as 00 80.
    for (int16_t v : samples) s += U16(static_cast<uint16_t>(v));
    return s;
  }
};

// The span only points into the string, which must outlive its use.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(SoundsTest, DecodesEverySampleFormatToMono) {
  float f[2] = {0.5f, -0.25f};
  std::string floats(reinterpret_cast<const char*>(f), sizeof f);
  // Expected values are the sample over full scale: 16384 / 32768 = 0.5 for 16 bits and 0x400000 /
  // 0x800000 = 0.5 for 24. 8-bit samples are unsigned around 128, so 192 gives (192 - 128) / 128 =
  // 0.5 and 0 gives -1.
  struct Case {
    const char* name;
    std::string file;
    int rate;
    std::vector<float> samples;
  } cases[] = {
      {"16-bit mono",
       Wav::File(Wav::Format(1, 1, 22050, 16) + Wav::Chunk("data", Wav::Pcm16({0, 16384, -32768}))),
       22050,
       {0.0f, 0.5f, -1.0f}},
      // Stereo frames average their channels.
      {"16-bit stereo",
       Wav::File(Wav::Format(1, 2, 48000, 16) +
                 Wav::Chunk("data", Wav::Pcm16({16384, 0, -16384, -16384}))),
       48000,
       {0.25f, -0.5f}},
      {"8-bit",
       Wav::File(Wav::Format(1, 1, 8000, 8) +
                 Wav::Chunk("data", std::string{char(128), char(192), char(0)})),
       8000,
       {0.0f, 0.5f, -1.0f}},
      {"24-bit",
       Wav::File(Wav::Format(1, 1, 44100, 24) +
                 Wav::Chunk("data", std::string{0, 0, 0x40, 0, 0, char(0x80)})),
       44100,
       {0.5f, -1.0f}},
      {"float",
       Wav::File(Wav::Format(3, 1, 24000, 32) + Wav::Chunk("data", floats)),
       24000,
       {0.5f, -0.25f}},
      // Unknown chunks are skipped with their pad byte; a trailing odd byte of data is no frame.
      {"odd chunks",
       Wav::File(Wav::Chunk("LIST", "abc") + Wav::Format(1, 1, 22050, 16) +
                 Wav::Chunk("data", Wav::Pcm16({8192}) + "x")),
       22050,
       {0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    AudioClipPtr clip = Sounds::Decode(Bytes(c.file), "tone", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->frequency(), c.rate);
    // Checked with ASSERT because the loop below indexes the clip by the expected count.
    ASSERT_EQ(clip->samples(), static_cast<int>(c.samples.size()));
    for (size_t i = 0; i < c.samples.size(); ++i)
      EXPECT_NEAR(clip->GetSample(static_cast<int>(i)), c.samples[i], 1e-6f) << i;
  }
}

TEST(SoundsTest, DamagedFilesAreRefusedWithTheReason) {
  const std::string fmt = Wav::Format(1, 1, 22050, 16);
  const std::string data = Wav::Chunk("data", Wav::Pcm16({1, 2, 3, 4}));
  std::string cut = Wav::File(fmt + data);
  // The data chunk still states 8 bytes, but only 5 are left.
  cut.resize(cut.size() - 3);
  std::string longFmt = Wav::File(fmt + data);
  // Offset 16 is the low byte of that chunk's size, after the 12-byte RIFF header and the 4-byte
  // id. The size goes from 16 to 200 in a file of 52 bytes.
  longFmt[16] = char(200);  // the format chunk claims more bytes than the file has
  struct Case {
    const char* name;
    std::string file;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a WAV file"},
      {"another format", "OggS" + std::string(40, '\0'), "not a WAV file"},
      {"no format", Wav::File(data), "no format chunk"},
      {"no data", Wav::File(fmt), "no sample data"},
      {"compressed", Wav::File(Wav::Format(2, 1, 22050, 4) + data), "unsupported encoding 2"},
      {"odd sample size", Wav::File(Wav::Format(1, 1, 22050, 12) + data), "12 bits"},
      {"float of 64 bits", Wav::File(Wav::Format(3, 1, 22050, 64) + data), "64 bits"},
      {"no channels", Wav::File(Wav::Format(1, 0, 22050, 16) + data), "no channels"},
      {"no rate", Wav::File(Wav::Format(1, 1, 0, 16) + data), "sample rate 0"},
      {"short format", Wav::File(Wav::Chunk("fmt ", "abcd") + data), "format chunk too short"},
      {"cut short", cut, "cut short"},
      {"chunk past the end", longFmt, "'fmt ' runs past the end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(Sounds::Decode(Bytes(c.file), "bad", &error), nullptr);
    // Only the part that names the cause is compared, so the rest of the message may change
    // freely.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// Whatever the damage, the decoder answers with a clip or a reason and reads nothing outside
// the bytes it was given (the sanitizer build checks that last part).
TEST(SoundsTest, EveryCutAndEveryBrokenHeaderByteIsAnsweredCleanly) {
  const std::string good = Wav::File(Wav::Chunk("LIST", "info") + Wav::Format(1, 2, 22050, 16) +
                                     Wav::Chunk("data", Wav::Pcm16({1, 2, 3, 4, 5, 6})));
  auto answered = [](const std::string& bytes) {
    std::string error;
    AudioClipPtr clip = Sounds::Decode(Bytes(bytes), "x", &error);
    // The 12 data bytes are three stereo frames, or six if a broken byte turns the channel count
    // into 1.
    return clip ? clip->samples() <= 6 : !error.empty();  // never more frames than bytes allow
  };
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_TRUE(answered(good.substr(0, n))) << "cut at " << n;
  // The headers end at byte 56 (12 RIFF, 12 LIST, 24 format, 8 data), so 60 bytes cover them all
  // and the first stereo frame.
  for (size_t i = 0; i < 60 && i < good.size(); ++i)
    for (int value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      // A fresh copy each time keeps the damage to one byte. Where the value equals the original
      // byte the file stays whole, which also counts as answered.
      std::string broken = good;
      broken[i] = static_cast<char>(value);
      EXPECT_TRUE(answered(broken)) << "byte " << i << " = " << value;
    }
}

// The sounds folder is a setting shared by the whole process, so the old one is saved and put
// back. TearDown runs before the members are destroyed, so Sounds has let go of the temporary
// directory by the time it goes away.
class SoundsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = Sounds::folder();
    Sounds::folder(dir_.path());
  }
  void TearDown() override { Sounds::folder(previous_); }
  test::TempDir dir_;
  std::filesystem::path previous_;
};

TEST_F(SoundsFolderTest, LoadsByNameOnceAndNamesTheFileOfAFailure) {
  dir_.Write("beep.wav",
             Wav::File(Wav::Format(1, 1, 22050, 16) + Wav::Chunk("data", Wav::Pcm16({5}))));
  AudioClipPtr a = Sounds::Load("Sounds/beep");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "beep");
  // Compares the pointers: the second load must return the same clip, not an equal one decoded
  // again.
  EXPECT_EQ(Sounds::Load("Sounds/beep"), a) << "kept and shared";
  EXPECT_NE(Sounds::Load("beep"), nullptr) << "the folder prefix is optional";

  // Starts capturing after the good loads, so the two errors counted are those of the broken and
  // the missing file.
  LogCapture log;
  dir_.Write("broken.wav", "RIFF");
  EXPECT_EQ(Sounds::Load("Sounds/broken"), nullptr);
  EXPECT_EQ(Sounds::Load("Sounds/missing"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains((dir_ / "broken.wav").string() + ": not a WAV file"));
  EXPECT_TRUE(log.Contains((dir_ / "missing.wav").string() + ": cannot open the file"));

  // A failure is not remembered: the file mended, the next load finds it.
  dir_.Write("broken.wav",
             Wav::File(Wav::Format(1, 1, 22050, 16) + Wav::Chunk("data", Wav::Pcm16({5}))));
  // Would still be null if the failed load had been stored under this name.
  EXPECT_NE(Sounds::Load("Sounds/broken"), nullptr);
}

}  // namespace
}  // namespace sc
