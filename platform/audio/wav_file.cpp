/*
 * Decodes WAV bytes into float clips at the engine's sample rate, and writes float samples as
 * 16-bit PCM. DecodeWav walks the chunks, checks the format, converts samples through SampleAt and
 * resamples if the rate differs; ReadWav hands it a file's bytes. EncodeWav16 and WavWriter share
 * Header and ToPcm16. WavWriter first writes a header with a data size of zero and overwrites it
 * in Close, so the file's sizes are right only after that.
 */
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/file_read.h"

namespace engine::audio {
namespace {

// Reads little-endian bytes one at a time, so alignment and host byte order do not matter. The top
// byte is made unsigned because 128 or more shifted by 24 does not fit a signed int.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

std::vector<uint8_t> Header(int channels, int rate, uint32_t dataBytes) {
  std::vector<uint8_t> h;
  h.insert(h.end(), {'R', 'I', 'F', 'F'});
  // This size leaves out the first 8 bytes of the 44-byte header: 1000 data bytes give 1036.
  PutU32(h, 36 + dataBytes);
  h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutU32(h, 16);
  PutU16(h, 1);  // PCM
  PutU16(h, static_cast<uint16_t>(channels));
  PutU32(h, static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame: stereo at 48000 Hz gives 192000 and 4.
  PutU32(h, static_cast<uint32_t>(rate * channels * 2));
  PutU16(h, static_cast<uint16_t>(channels * 2));
  PutU16(h, 16);
  h.insert(h.end(), {'d', 'a', 't', 'a'});
  PutU32(h, dataBytes);
  return h;
}

int16_t ToPcm16(float v) {
  v = std::clamp(v, -1.0f, 1.0f);
  // Scaling by 32767 keeps +1 within range; -1 becomes -32767.
  return static_cast<int16_t>(std::lrint(v * 32767.0f));
}

float SampleAt(const uint8_t* p, int format, int bits) {
  if (format == 3) {
    float f;
    // Copied rather than cast, since p may not be aligned for a float.
    std::memcpy(&f, p, 4);
    // NaN and infinities become silence; clamp alone would pass NaN on.
    return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
  }
  switch (bits) {
    case 8:
      // 8-bit samples are unsigned with silence at 128, so 0 gives -1 and 255 gives 127/128.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<int16_t>(U16(p)) / 32768.0f;
    case 24: {
      // The three bytes fill the top of the word so that the shift back down copies the sign: 00
      // 00 80 becomes -8388608, which gives -1.
      int32_t v = static_cast<int32_t>(p[0] << 8 | p[1] << 16 | uint32_t(p[2]) << 24) >> 8;
      return v / 8388608.0f;
    }
    // DecodeWav admits only 8, 16, 24 and 32 bits, so this is the 32-bit case.
    default:
      return static_cast<int32_t>(U32(p)) / 2147483648.0f;
  }
}

WavReadResult Fail(std::string why) { return {nullptr, std::move(why)}; }

}  // namespace

WavReadResult DecodeWav(std::span<const uint8_t> bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return Fail("not a WAV file (no RIFF/WAVE header)");
  int format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  // Requiring 8 bytes for the chunk header also keeps the subtraction for avail from wrapping.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint8_t* chunk = bytes.data() + at;
    const size_t size = U32(chunk + 4);
    const size_t body = at + 8;
    const size_t avail = bytes.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) return Fail("a fmt chunk of at least 16 bytes");
      format = U16(chunk + 8);
      channels = U16(chunk + 10);
      rate = U32(chunk + 12);
      bits = U16(chunk + 22);
      // An extensible fmt chunk keeps the actual format code 24 bytes into its body.
      if (format == 0xFFFE && size >= 40 && avail >= 40) format = U16(chunk + 32);  // extensible
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = std::min(size, avail);  // a cut-short file keeps what it has
      // The walk ends at the samples, so a fmt chunk placed after them is not seen.
      break;
    }
    if (size > avail) break;
    // Chunks are padded to an even length: a size of 5 advances by 6.
    at = body + size + (size & 1);
  }
  if (!format) return Fail("no fmt chunk");
  if (!data) return Fail("no data chunk");
  const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool flt = format == 3 && bits == 32;
  if (!pcm && !flt)
    return Fail("PCM of 8, 16, 24 or 32 bits or 32-bit float (format " + std::to_string(format) +
                ", " + std::to_string(bits) + " bits)");
  if (channels < 1 || channels > 8) return Fail("1 to 8 channels");
  if (rate < 8000 || rate > 192000) return Fail("a sample rate of 8000 to 192000 Hz");
  const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
  // A partial last frame is dropped: 10 bytes of 16-bit stereo hold 2 frames of 4 bytes.
  const size_t frames = dataSize / frameBytes;
  if (frames == 0) return Fail("at least one sample");

  auto clip = std::make_shared<AudioClip>();
  const int outChannels = channels >= 2 ? 2 : 1;  // extra channels are dropped
  clip->channels = outChannels;
  std::vector<float> src(frames * outChannels);
  for (size_t f = 0; f < frames; ++f)
    for (int c = 0; c < outChannels; ++c)
      src[f * outChannels + c] = SampleAt(data + f * frameBytes + c * (bits / 8), format, bits);
  if (rate == static_cast<uint32_t>(kSampleRate)) {
    clip->samples = std::move(src);
  } else {
    // Linear resampling: clips are short effects, and this runs once at load.
    const double step = static_cast<double>(rate) / kSampleRate;
    // A file at twice kSampleRate has step 2, so 1000 frames become 500. The minimum of 1 keeps a
    // very short clip from becoming empty.
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(frames / step));
    clip->samples.resize(outFrames * outChannels);
    for (size_t f = 0; f < outFrames; ++f) {
      const double pos = f * step;
      const size_t i = static_cast<size_t>(pos);
      const float t = static_cast<float>(pos - i);
      // Positions past the last source frame have no right-hand neighbour, so that frame is
      // blended with itself.
      const size_t j = std::min(i + 1, frames - 1);
      for (int c = 0; c < outChannels; ++c)
        clip->samples[f * outChannels + c] =
            src[i * outChannels + c] * (1 - t) + src[j * outChannels + c] * t;
    }
  }
  return {clip, ""};
}

WavReadResult ReadWav(const std::filesystem::path& file) {
  std::string bytes, why;
  if (!ReadRegularFile(file, kMaxSoundFileBytes, bytes, why))
    return Fail("a readable regular file (it " + why + ")");
  return DecodeWav(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> EncodeWav16(std::span<const float> interleaved, int channels, int rate) {
  std::vector<uint8_t> out = Header(channels, rate, static_cast<uint32_t>(interleaved.size() * 2));
  out.reserve(out.size() + interleaved.size() * 2);
  for (float v : interleaved) PutU16(out, static_cast<uint16_t>(ToPcm16(v)));
  return out;
}

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::filesystem::path& file, int channels, int rate) {
  // Reopening finishes the previous file first, so its header is completed and its handle is not
  // leaked.
  Close();
  file_ = std::fopen(file.string().c_str(), "wb");
  if (!file_) return false;
  channels_ = channels;
  rate_ = rate;
  dataBytes_ = 0;
  failed_ = false;
  std::vector<uint8_t> h = Header(channels, rate, 0);
  failed_ = std::fwrite(h.data(), 1, h.size(), file_) != h.size();
  return !failed_;
}

void WavWriter::Write(std::span<const float> interleaved) {
  if (!file_ || interleaved.empty()) return;
  scratch_.clear();
  for (float v : interleaved) PutU16(scratch_, static_cast<uint16_t>(ToPcm16(v)));
  if (std::fwrite(scratch_.data(), 1, scratch_.size(), file_) != scratch_.size()) failed_ = true;
  dataBytes_ += scratch_.size();
}

bool WavWriter::Close() {
  // A repeated Close returns the first one's outcome.
  if (!file_) return !failed_;
  // A WAV header counts in 32 bits; longer runs keep playing in most readers but say the cap.
  const uint32_t size = static_cast<uint32_t>(std::min<uint64_t>(dataBytes_, 0xFFFFFFFFu - 36));
  // The header has the same length as the one Open wrote, so it replaces that and leaves the
  // samples intact.
  std::vector<uint8_t> h = Header(channels_, rate_, size);
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), file_) != h.size())
    failed_ = true;
  // Closing flushes buffered bytes, so a failure here means data was lost.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace engine::audio
