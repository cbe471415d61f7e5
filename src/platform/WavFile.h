// Reader of RIFF/WAVE files holding plain PCM (8-bit unsigned or 16-bit
// signed little-endian, 1 to 8 channels). No Qt: the voice player decodes the
// file once with it, and the fuzz target drives it with any bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

struct WavFile {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;      // 8 or 16
  std::vector<uint8_t> data;  // whole frames only

  int frameBytes() const { return channels * bitsPerSample / 8; }
  int64_t frames() const { return frameBytes() > 0 ? static_cast<int64_t>(data.size()) / frameBytes() : 0; }
  int64_t durationMs() const { return sampleRate > 0 ? frames() * 1000 / sampleRate : 0; }
  // The bytes of the frames from `fromMs` to `toMs`, clamped to the data:
  // (offset, length), length 0 when the range is empty.
  std::pair<size_t, size_t> sliceBytes(int64_t fromMs, int64_t toMs) const;
  // Root mean square of all channels over the range, full scale 1.0; 0 for an
  // empty range.
  double rms(int64_t fromMs, int64_t toMs) const;
};

// Parses a whole file held in memory. A truncated data chunk keeps the whole
// frames that are there. On failure returns nothing and, when `error` is
// given, says why.
std::optional<WavFile> parseWav(const uint8_t* bytes, size_t size, std::string* error = nullptr);

// Reads and parses a file; files above 256 MiB are refused.
std::optional<WavFile> readWavFile(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace plat
