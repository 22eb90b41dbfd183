#pragma once
// WAV files: reading clips (8, 16, 24 or 32-bit PCM and 32-bit float; mono or stereo; any rate)
// and writing 16-bit PCM, whole or as a stream whose header is finished on Close.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine::audio {

struct WavReadResult {
  std::shared_ptr<AudioClip> clip;
  std::string error;  // what was wrong, when clip is null
  explicit operator bool() const { return clip != nullptr; }
};

/// Decodes a whole file's bytes; resamples to kSampleRate and keeps at most two channels.
WavReadResult DecodeWav(std::span<const uint8_t> bytes);
WavReadResult ReadWav(const std::filesystem::path& file);

/// 16-bit PCM bytes of interleaved float samples (clamped to -1..1, rounded to nearest).
std::vector<uint8_t> EncodeWav16(std::span<const float> interleaved, int channels, int rate);

/// Streams 16-bit PCM to a file; the sizes in the header are written on Close.
class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool Open(const std::filesystem::path& file, int channels, int rate);
  void Write(std::span<const float> interleaved);
  /// Finishes the header; false if any write failed.
  bool Close();
  bool IsOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  int channels_ = 2;
  int rate_ = kSampleRate;
  uint64_t dataBytes_ = 0;
  bool failed_ = false;
  std::vector<uint8_t> scratch_;
};

}  // namespace engine::audio
