/*
 * Builds small WAV images in memory, decodes them and checks either the clip or the refusal. Wav
 * lays out a RIFF header and a constant signal, and the tests pass its bytes to DecodeWav as they
 * are or damaged on purpose. The last test goes the other way: it encodes floats in one call,
 * streams the same floats through WavWriter, and compares the two after decoding. A stream has to
 * be opened, written and closed before it is read back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/audio/wav_file.h"
#include "tests/support/temp_folder.h"

namespace engine::audio {
namespace {

/// A WAV of `frames` frames whose sample i of channel c is written by `put`.
std::vector<uint8_t> Wav(int format, int channels, int rate, int bits, int frames) {
  std::vector<uint8_t> b;
  // WAV fields are little-endian, so the low byte goes out first.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  const uint32_t data = static_cast<uint32_t>(frames * channels * bits / 8);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte prefix: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data chunk's header make 36.
  u32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(static_cast<uint16_t>(format));
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * bits / 8));
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(static_cast<uint16_t>(bits));
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(data);
  // Half scale positive on the left, half scale negative on the right.
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) {
      const double v = c == 0 ? 0.5 : -0.5;
      // Float samples take four bytes whatever bits says, so the header matches the data only when
      // bits is 32.
      if (format == 3) {
        float x = static_cast<float>(v);
        uint8_t raw[4];
        std::memcpy(raw, &x, 4);
        b.insert(b.end(), raw, raw + 4);
      } else if (bits == 8) {
        // 8-bit WAV is unsigned around 128, so 0.5 becomes 192 and -0.5 becomes 64.
        b.push_back(static_cast<uint8_t>(128 + v * 128));
      } else {
        // For 16 bits, 0.5 * 32768 gives 16384.
        const int64_t x = static_cast<int64_t>(v * std::pow(2.0, bits - 1));
        for (int i = 0; i < bits / 8; ++i) b.push_back(static_cast<uint8_t>(x >> (8 * i)));
      }
    }
  return b;
}

TEST(Wav, DecodesEveryFormatTheGameTakes) {
  struct Case {
    const char* name;
    int format, channels, rate, bits;
    // Counted after conversion to 44100 Hz: 100 frames at 22050 Hz become 200, and at 48000 Hz
    // 91.875, cut to 91.
    int64_t expectFrames;
  };
  const Case cases[] = {
      {"8-bit mono", 1, 1, 44100, 8, 100},         {"16-bit mono", 1, 1, 44100, 16, 100},
      {"24-bit stereo", 1, 2, 44100, 24, 100},     {"32-bit PCM stereo", 1, 2, 44100, 32, 100},
      {"float stereo", 3, 2, 44100, 32, 100},      {"16-bit at 22050 Hz", 1, 1, 22050, 16, 200},
      {"16-bit at 48000 Hz", 1, 1, 48000, 16, 91},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WavReadResult r = DecodeWav(Wav(c.format, c.channels, c.rate, c.bits, 100));
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->channels, c.channels);
    EXPECT_EQ(r.clip->Frames(), c.expectFrames);
    EXPECT_NEAR(r.clip->samples[0], 0.5f, 0.01f);
    if (c.channels == 2) {
      EXPECT_NEAR(r.clip->samples[1], -0.5f, 0.01f);
    }
  }
}

TEST(Wav, RefusesWhatItCannotRead) {
  std::vector<uint8_t> noData = Wav(1, 1, 44100, 16, 10);
  // Offset 36 is the 12-byte RIFF header plus the 24-byte fmt chunk.
  noData[36] = 'x';  // the data chunk renamed
  std::vector<uint8_t> adpcm = Wav(2, 1, 44100, 16, 10);
  std::vector<uint8_t> noChannels = Wav(1, 0, 44100, 16, 10);
  std::vector<uint8_t> empty = Wav(1, 1, 44100, 16, 0);
  const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'};
  struct Case {
    const char* name;
    const std::vector<uint8_t>& bytes;
    const char* says;
  };
  const Case cases[] = {{"text", text, "not a WAV"},
                        {"no data chunk", noData, "no data"},
                        {"compressed", adpcm, "format 2"},
                        {"no channels", noChannels, "channels"},
                        {"no samples", empty, "at least one sample"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WavReadResult r = DecodeWav(c.bytes);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
  EXPECT_FALSE(ReadWav("/nonexistent/clip.wav"));
}

TEST(Wav, WrittenFilesReadBackAndStreamsFinishTheirHeader) {
  std::vector<float> stereo;
  for (int i = 0; i < 441; ++i) {
    stereo.push_back(static_cast<float>(std::sin(i * 0.1)));
    stereo.push_back(i % 2 ? 1.5f : -1.5f);  // clamped to full scale
  }
  WavReadResult whole = DecodeWav(EncodeWav16(stereo, 2, kSampleRate));
  ASSERT_TRUE(whole) << whole.error;
  ASSERT_EQ(whole.clip->Frames(), 441);
  // Index 20 is the left sample of frame 10, hence sin(10 * 0.1); a 16-bit step is about 3e-5,
  // inside the tolerance.
  EXPECT_NEAR(whole.clip->samples[20], std::sin(1.0), 1e-4);
  EXPECT_NEAR(std::abs(whole.clip->samples[1]), 1.0f, 1e-4);

  const kestrune::testing::TempFolder folder("kestrune-wav");
  ASSERT_TRUE(folder.Ok());
  const std::filesystem::path file = folder.File("stream.wav");
  WavWriter writer;
  ASSERT_TRUE(writer.Open(file, 2, kSampleRate));
  // 400 floats are 200 whole stereo frames, which leaves 482 floats for the second call.
  writer.Write(std::span(stereo).first(400));
  writer.Write(std::span(stereo).subspan(400));
  ASSERT_TRUE(writer.Close());
  WavReadResult streamed = ReadWav(file);
  ASSERT_TRUE(streamed) << streamed.error;
  // Exact equality: splitting the stream must not change how a sample is clamped or rounded.
  EXPECT_EQ(streamed.clip->samples, whole.clip->samples);
}

}  // namespace
}  // namespace engine::audio
